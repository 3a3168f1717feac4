#pragma once

class Form1;
class Runtime;

// "Nápověda": how to play.
void Command2_Click(Form1 &form, Runtime &runtime);
