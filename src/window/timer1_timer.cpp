#include "timer1_timer.h"

#include "form1.h"
#include "widgets/autosizelabel.h"

#include "runtime/runtime.h"

// The timer ticks twice a second; the label is only touched when the shown second changes,
// so an unchanged clock costs no repaint and no accessibility event.
void Timer1_Timer(Form1 &form, Runtime &runtime)
{
    const QString time = runtime.TimeOfDayText();
    if (form.Label4->text() != time)
        form.Label4->setText(time);
}
