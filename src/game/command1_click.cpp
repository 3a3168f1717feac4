/*
 * Puts the labels, the guess and the hidden target back to the start of a round.
 */
#include "command1_click.h"

#include "runtime/runtime.h"
#include "widgets/autosizelabel.h"
#include "widgets/guessedit.h"
#include "widgets/hiddenlabel.h"
#include "window/form1.h"
#include "window/form1texts.h"

#include <QPushButton>

#include <cmath>

void Command1_Click(Form1 &form, Runtime &runtime)
{
    form.Label2->setText(runtime.NumberToText(0));
    form.Hlaska1->setText(Form1Texts::Question);
    // A draw of 0.427 gives 42.7, floored to 42.
    form.Cislo1->setText(runtime.NumberToText(std::floor(runtime.NextRandom() * 100)));
    form.Text1->setText(runtime.NumberToText(0));
    // Command5_Click disables this button on a win.
    form.Command5->setEnabled(true);
}
