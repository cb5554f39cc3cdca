#pragma once
// Screens are designed in twips (1440 to the inch), as the program always was.

// 1440 / logical dpi: 15 on a 96-dpi screen.
double F_TwipsPerPixel(double logicalDpi);
