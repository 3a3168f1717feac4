#pragma once

class Form1;
class Runtime;

// Binds each of the window's events to its handler. Both must outlive the bindings.
void bindEvents(Form1 &form, Runtime &runtime);
