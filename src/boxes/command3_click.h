#pragma once

class Form1;
class Runtime;

// "About": five boxes about the game and its makers, one after another.
void Command3_Click(Form1 &form, Runtime &runtime);
