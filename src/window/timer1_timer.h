#pragma once

class Form1;
class Runtime;

// Keeps the clock label on the time of day; called on every tick of the window's timer.
void Timer1_Timer(Form1 &form, Runtime &runtime);
