// Shows the editor control, gives it Markdown and reads it back.
#include <QApplication>
#include <iostream>

#include "control/ztedit.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TZTEdit edit;
    edit.resize(640, 480);
    edit.show();
    const std::string markdown = "# Notizen\n\n- **fett** und *kursiv*\n- zweiter Punkt\n";
    edit.SetMarkdown(markdown);
    std::cout << edit.Markdown();
    return edit.Markdown() == markdown ? 0 : 1;
}
