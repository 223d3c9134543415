// The introduction pages, the literature page and the lesson menu are not
// built yet: choosing them returns straight to the main menu.
#include "menu/main_menu.h"

namespace tavolin::menu {

void IntroductionPages(Course&) {}
void LiteraturePage(Course&) {}
void LessonMenu(Course&) {}

}  // namespace tavolin::menu
