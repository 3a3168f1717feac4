#pragma once

class Form1;
class Runtime;

// "Nová hra": starts a new round, at any moment, in silence.
void Command1_Click(Form1 &form, Runtime &runtime);
