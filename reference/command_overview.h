// The command reference: the "BEFEHLSÜBERSICHT", every BASIC command and
// function the course teaches with its kind and its lesson, on two pages.
#pragma once

#include "runtime/course.h"

namespace tavolin::reference {

void CommandOverview(Course& course);

}  // namespace tavolin::reference
