/*
 * Builds five boxes as plain data, then shows them in list order with a beep before each. The
 * start time comes from a label of the form, where the load handler put it; the other words come
 * from BoxTexts and Authorship. To add, drop or reorder a box, only the list has to change.
 */
#include "command3_click.h"

#include "boxtexts.h"

#include "runtime/runtime.h"
#include "widgets/hiddenlabel.h"
#include "window/authorship.h"
#include "window/form1.h"

#include <QStringList>

namespace {

// One message box before it is shown; its lines stay separate until Command3_Click joins them with
// CR+LF.
struct Box
{
    QString title;
    MessageStyle style;
    QStringList lines;
};

// Each empty string turns into a blank line between two versions, as joining puts a line break on
// both sides of it.
QStringList history()
{
    using namespace BoxTexts;
    return {
        Version1,
        HistoryIndent + Version1Date,
        HistoryIndent + Authorship::ToolOfVersion1,
        HistoryIndent + Version1Note,
        QString(),
        Version2,
        HistoryIndent + Version2Date,
        HistoryIndent + Authorship::ToolOfVersion2,
        HistoryIndent + Version2Before + Authorship::HomePage,
        QString(),
        Version3,
        HistoryIndent + Version3Date,
        HistoryIndent + Authorship::ToolOfVersion3,
        HistoryIndent + Version3Before + Authorship::HomePage + Version3After,
    };
}

// The start time becomes part of the fourth line of the first box; the other boxes do not depend
// on it.
QList<Box> aboutBoxes(const QString &startTime)
{
    using namespace BoxTexts;
    return {
        { AboutTitle,
          MessageStyle::Information,
          { AboutName, AboutVersion, AboutKind,
            AboutStartedBefore + startTime + AboutStartedAfter } },
        { CopyrightTitle, MessageStyle::Information, { Authorship::Copyright } },
        { ContactsTitle,
          MessageStyle::Information,
          { ContactEmail + Authorship::Email, ContactHomePage + Authorship::HomePage,
            ContactPhone + Authorship::Phone, ContactChatRoom + Authorship::ChatRoom } },
        { HistoryTitle, MessageStyle::Information, history() },
        { Authorship::OtherSite, MessageStyle::NoIcon, Authorship::OtherSiteLines },
    };
}

} // namespace

void Command3_Click(Form1 &form, Runtime &runtime)
{
    // The label is read once, before the first box, and the whole list is complete by then.
    const QList<Box> boxes = aboutBoxes(form.Label5->text());
    for (const Box &box : boxes) {
        runtime.SoundBeep();
        runtime.ShowMessage(box.lines.join(BoxTexts::LineBreak), box.style, box.title);
    }
}
