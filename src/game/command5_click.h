#pragma once

class Form1;
class Runtime;

// "Zkus": counts the attempt and judges the guess against the target.
void Command5_Click(Form1 &form, Runtime &runtime);
