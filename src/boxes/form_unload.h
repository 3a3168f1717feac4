#pragma once

class Form1;
class Runtime;

// The window is being closed: says goodbye once; the window then goes and the program ends.
void Form_Unload(Form1 &form, Runtime &runtime);
