#pragma once
// The program's composition root: every screen it links, registered under
// its name so that screens open one another without including each other.

void S_RegisterScreens();
