#pragma once

// Gives assistive technology the interfaces of the game's own controls, and reads a bare
// top-level widget as the window it is: Qt would call it a mere filler. Qt keeps the first
// interface it makes for a widget, so this must be called before the first control exists;
// calling it again does nothing.
void installControlAccessibility();
