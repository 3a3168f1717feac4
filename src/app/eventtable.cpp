/*
 * Connects the signals of the window, its five buttons and its timer to free functions that share
 * one signature. Each connection holds references to the form and the runtime and passes both on.
 * It is meant to be called once for a form: a second call would run each handler twice.
 */
#include "eventtable.h"

#include "boxes/command2_click.h"
#include "boxes/command3_click.h"
#include "boxes/command4_click.h"
#include "boxes/form_load.h"
#include "boxes/form_unload.h"
#include "game/command1_click.h"
#include "game/command5_click.h"
#include "runtime/runtime.h"
#include "window/form1.h"
#include "window/timer1_timer.h"

#include <QPushButton>
#include <QTimer>

void bindEvents(Form1 &form, Runtime &runtime)
{
    using Handler = void (*)(Form1 &, Runtime &);
    // The form is the context object, so the connections end with it; nothing ends them if the
    // runtime goes first.
    const auto bind = [&](const auto *sender, auto signal, Handler handler) {
        QObject::connect(sender, signal, &form,
                         [&form, &runtime, handler] { handler(form, runtime); });
    };

    bind(&form, &Form1::Load, Form_Load);
    bind(&form, &Form1::Unload, Form_Unload);
    bind(form.Command1, &QPushButton::clicked, Command1_Click);
    bind(form.Command2, &QPushButton::clicked, Command2_Click);
    bind(form.Command3, &QPushButton::clicked, Command3_Click);
    bind(form.Command4, &QPushButton::clicked, Command4_Click);
    bind(form.Command5, &QPushButton::clicked, Command5_Click);
    bind(form.Timer1, &QTimer::timeout, Timer1_Timer);
}
