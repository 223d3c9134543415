// The lesson menu as the user must see it, waiting for an answer.
#pragma once

#include "tests/page_check.h"

namespace tavolin::page_check {

inline const Page& LessonMenuPage() {
  static const Page page = {
      "L E K T I O N E N",
      {
          {1, " " + Times("*", 77) + " "},
          {2, " *                              L E K T I O N E N                            * "},
          {3, " " + Times("*", 77) + " "},
          {6, "                Lektion 1  -  Befehle für die Programmeingabe"},
          {7, "                Lektion 2  -  Grundlegende Befehle"},
          {8, "                Lektion 3  -  Variablen"},
          {9, "                Lektion 4  -  Funktionen"},
          {10, "                Lektion 5  -  weitere Befehle & Funktionen"},
          {11, "                Lektion 6  -  Grafik"},
          {12, "                Lektion 7  -  Befehle für die Dateiverwaltung"},
          {13, "                Lektion 8  -  Sound/Musik"},
          {15, "                B EFEHLSÜBERSICHT"},
          {17, "                Z urück zum Hauptmenü"},
          {20, "     BITTE WÄHLEN SIE EINE LEKTION : "},
      },
      {},
      {{15, 17, 1, kBlue}, {17, 17, 1, kBlue}},
      {},
      {20, 38},
  };
  return page;
}

}  // namespace tavolin::page_check
