/*
 * Joins the credit and the author's name into two lines under the caller's title. It makes no
 * sound itself, so a caller that wants a beep sounds it first.
 */
#include "creditbox.h"

#include "boxtexts.h"

#include "runtime/runtime.h"
#include "window/authorship.h"

void showCreditBox(Runtime &runtime, const QString &title)
{
    const QString text
        = BoxTexts::CreditLine + BoxTexts::LineBreak + Authorship::Author + BoxTexts::CreditEnd;
    runtime.ShowMessage(text, MessageStyle::Exclamation, title);
}
