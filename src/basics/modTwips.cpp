/*
 * Twips per pixel from a logical dpi; a dpi of zero or below gives 15.
 */
#include "basics/modTwips.h"

double F_TwipsPerPixel(double logicalDpi) { return logicalDpi > 0 ? 1440.0 / logicalDpi : 15.0; }
