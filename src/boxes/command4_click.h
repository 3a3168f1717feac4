#pragma once

class Form1;
class Runtime;

// "Konec hry": says goodbye once and ends the program.
void Command4_Click(Form1 &form, Runtime &runtime);
