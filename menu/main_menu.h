// The main program: title box, main menu and quit confirmation.
#pragma once

#include "runtime/course.h"

namespace tavolin::menu {

// Start-up (the intro) and the main menu loop until the user quits.
void MainProgram(Course& course);

// The pages reached from the main menu; each returns to it.
void IntroductionPages(Course& course);
void LiteraturePage(Course& course);
void LessonMenu(Course& course);

}  // namespace tavolin::menu
