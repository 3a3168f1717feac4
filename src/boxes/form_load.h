#pragma once

class Form1;
class Runtime;

// Greets the player before the window is first shown and records when the run began.
void Form_Load(Form1 &form, Runtime &runtime);
