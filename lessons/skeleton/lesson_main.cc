// The main of every lesson program: the program's Lesson(), run as the
// course program lektionN. Linked from the skeleton's library only into a
// program that has no main of its own.
#include "lessons/skeleton/lesson_script.h"

int main() { return tavolin::lessons::Lesson().Run(); }
