/*
 * Beeps, then shows the instructions and their closing line as one box in the question style; the
 * form is not used.
 */
#include "command2_click.h"

#include "boxtexts.h"

#include "runtime/runtime.h"

void Command2_Click(Form1 &, Runtime &runtime)
{
    runtime.SoundBeep();
    runtime.ShowMessage(BoxTexts::HelpParagraph + BoxTexts::LineBreak + BoxTexts::HelpEnd,
                        MessageStyle::Question, BoxTexts::HelpTitle);
}
