// Lesson 8: the sound statements BEEP, SOUND and PLAY and the options of a
// PLAY string, each demonstrated through the speaker: a beep after a key,
// a tone of the length and frequency the user types, and a short melody
// after a key. The test of three questions follows, and then, instead of a
// closing box, the final exam; the lesson ends when the exam has ended.
// The lesson edits its inputs on the screen row (its BASIC dialect did).
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lessons/skeleton/lesson_script.h"
#include "runtime/program_launcher.h"

namespace tavolin::lessons {
namespace {

// Screen4 prints this string in its listing and also plays it, so the melody heard matches the one
// shown. MB stands first, as the page's own text demands. In BASIC's PLAY language T90 means 90
// quarter notes a minute, so an L8 note takes 60 / 90 / 2 = 0.33 s and the twelve notes about 4 s.
constexpr std::string_view kMelody = "MB T90 L8 O3 CCDCFE CCDCGF";
// One form for the three questions of TestPage, so a change here alters the praise after each of
// them.
constexpr SuccessLineForm kPraise{28, "   R I C H T I G   ", 0};

// Building the page only lists its items; the lambda in Demo runs when the page is played and
// reaches it. The label columns are tied to the listing's text: in " 10 SOUND 100,10" the
// frequency fills offsets 10 to 12 and the length offsets 14 and 15, so a reworded listing needs
// new columns.
Page Screen1() {
  return {
      Prose(kText,
            {" BASIC bietet mehrere Befehle, mit denen sich über den Lautsprecher des PC"_cp,
             " Töne erzeugen lassen. Der einfachste ist BEEP: er erzeugt einen Ton von"_cp,
             " fester Länge und Frequenz und eignet sich gut, um den Benutzer durch einen"_cp,
             " Ton auf einen Fehler oder einen anderen Zustand aufmerksam zu machen."_cp}),
      Empty(kListing),
      Listing({Line(" 10 ON ERROR GOTO 50"_cp),
               Elision(" ..."_cp),
               Line(" 50 BEEP"_cp)}),
      Empty(kText),
      Row(kText, " Drücken Sie eine Taste um das Ergebnis des BEEP-Befehls zu hören"_cp),
      Demo([](Course& course) {
        // The row above promises the sound after a key; without this wait the beep would come as
        // soon as that row is drawn.
        InkeyWait(course.console);
        course.speaker.Beep();
      }),
      Empty(kText, 2),
      Prose(kText, {" Etwas mehr Möglichkeiten bietet der Befehl SOUND :"_cp}),
      Empty(kText),
      Listing({Line(" 10 SOUND 100,10"_cp),
               Labels({At(15, "Länge ( Wert von 0 bis 65535 )"_cp),
                       At(12, "Frequenz ( theoretischer Wert von 37 bis 32767 )"_cp)})}),
      Empty(kText),
      Pause(34),
  };
}

// The example program of screen 2, run: its two INPUTs, then SOUND with the
// numbers as typed.
void SoundAsTyped(Course& course) {
  const float duration_ticks = course.console.Input(" Länge ( 1 bis 65535 ) : "_cp);
  const float frequency_hz = course.console.Input(" Frequenz ( 37 bis 32767 ) : "_cp, QuestionMark::Add);
  // The arguments stand in the order of the SOUND statement, the reverse of the questions: typing
  // 50 and then 3000 gives Sound(3000, 50), the same as SOUND 3000,50. A BASIC tick is about
  // 1/18.2 s, so that tone lasts roughly 2.7 s.
  course.speaker.Sound(frequency_hz, duration_ticks);
}

// The prompts in the first listing repeat those of SoundAsTyped word for word, because the demo
// stands for that program's run; change them together. Cat with Q puts the quotation marks into
// the rows.
Page Screen2() {
  return {
      Empty(kText),
      Row(kText, " Programmbeispiel :"_cp),
      Empty(kListing),
      Listing({Line(Cat(" 10 INPUT "_cp, Q, " Länge ( 1 bis 65535 ) : "_cp, Q, ";länge"_cp)),
               Line(Cat(" 20 INPUT "_cp, Q, " Frequenz ( 37 bis 32767 ) : "_cp, Q, ";frequenz"_cp)),
               Line(" 40 SOUND frequenz,länge "_cp)}),
      Empty(kListing),
      Row(kText, " Ergebnis des Programmlistings :"_cp),
      Prose(kText,
            {" ( Geben Sie für die Länge keinen zu hohen Wert ein, am besten 10 bis 100 )"_cp,
             " ( Frequenzen über 10000 sind kaum noch zu hören )"_cp}),
      Empty(kText),
      Demo(SoundAsTyped),
      Empty(kText),
      Prose(kText, {" Mit PLAY lassen sich auch längere Tonfolgen recht einfach programmieren :"_cp}),
      Empty(kListing),
      Listing({Line(Cat(" 10 musik$="_cp, Q, " ... "_cp, Q)),
               Line(" 20 PLAY musik$"_cp),
               Labels({At(13, {"hinter PLAY muß immer ein String stehen. Der Inhalt des Strings"_cp,
                               "wird auf der nächsten Bildschirmseite besprochen."_cp})})}),
      Empty(kText),
      Pause(34),
  };
}

// Text only: with no Listing item the page's program stays empty, so TryProgram declines F2 here.
// In the option rows the corner character sits at offset 2, right under the first digit of the
// value above it, as in " T80"; keep both rows in step when editing.
Page Screen3() {
  return {
      Prose(kText,
            {" Nun zu den Optionen, die in einem PLAY-String stehen dürfen. Der Modus sollte"_cp,
             " dabei immer ganz am Anfang des Strings angegeben werden :"_cp}),
      Empty(kText),
      Row(kText, " MF ( Modus Foreground ) - Tonerzeugung läuft im Vordergrund ab"_cp),
      Row(kText, " MB ( Modus Background ) - Tonerzeugung läuft in Hintergrund ab"_cp),
      Row(kText, " MN ( Modus Normal ) - Tonerzeugung läuft wie im String angegeben (normal) ab"_cp),
      Row(kText, Cat(" ML ( Modus Legato ) - die Noten werden "_cp, Q, "legato"_cp, Q, " ( gebunden ) abgespielt"_cp)),
      Row(kText, "                       ( die Noten werden zusammenhängend gespielt )"_cp),
      Row(kText, Cat(" MS ( Modus Straccato )  - die Noten werden "_cp, Q, "straccato"_cp, Q,
                     " ( ungebunden ) ab-"_cp)),
      Row(kText, "                           gespielt ( kleine Pausen zwischen den Noten )"_cp),
      Empty(kText),
      Prose(kText,
            {" Diese und die folgenden Optionen müssen Sie nicht alle auswendig lernen. Wer"_cp,
             " PLAY später in eigenen Programmen einsetzen will, kann die Lektion 8 einfach"_cp,
             " noch einmal starten und sich die Optionen abschreiben, die er gerade"_cp,
             " braucht.  weitere Optionen :"_cp}),
      Empty(kText),
      Row(kText, " P4"_cp),
      Row(kText, "  └─ Pause ( Wert von 1 bis 64 ). Wert 4 = Viertel-Note"_cp),
      Row(kText, " L4"_cp),
      Row(kText, "  └─ Notenlänge der folgenden Noten ( Wert von 1 bis 64 )"_cp),
      Row(kText, " T80"_cp),
      Row(kText, "  └─ Tempo für die Tonerzeugung ( Wert zwischen 32 und 255 )"_cp),
      Empty(kText),
      Pause(35),
  };
}

// Ends without a Pause because it is the last page before the test: the announcing prompt set by
// TestPrompt does the waiting. A Pause here would make the learner confirm twice. If another page
// is added after this one, this page needs a Pause of its own.
Page Screen4() {
  return {
      Empty(kText),
      Row(kText, " O3"_cp),
      Row(kText, "  └─ Oktave ( Wert zwischen 0 und 6 )"_cp),
      Empty(kText),
      Prose(kText,
            {" Die bisherigen Optionen waren sozusagen Voreinstellungen. Nun zu den eigent-"_cp,
             " lichen Noten :"_cp}),
      Empty(kText),
      Row(kText, "  Noten : C D E F G A B"_cp),
      Empty(kText),
      Prose(kText,
            {" Ein + hinter einer Note macht sie um einen Halbton höher, ein - hinter einer"_cp,
             " Note macht sie um einen Halbton tiefer."_cp}),
      Empty(kText),
      Row(kText, " < > Die Oktave wird um 1 verringert bzw. erhöht"_cp),
      Empty(kText),
      Listing({Line(Cat(" 10 musik$="_cp, Q, kMelody, Q)),
               Line(" 20 PLAY musik$"_cp)}),
      Empty(kListing),
      Row(kText, " Drücken Sie eine beliebige Taste um das Ergebnis des Listings zu hören "_cp),
      Demo([](Course& course) {
        // Keeps the melody back until the key that the row above asks for.
        InkeyWait(course.console);
        // Takes the constant itself rather than a copy of the text, which keeps the listing and
        // the sound the same.
        course.speaker.Play(kMelody);
      }),
      Empty(kText, 2),
      Prose(kText,
            {" Beachten Sie, daß die Parameter MB und MF immer ganz am Anfang des Strings"_cp,
             " stehen müssen."_cp}),
      Empty(kText),
  };
}

// Each accepted spelling is listed in full, in upper and lower case; a mixed form such as "Play
// musik$" is not among them. The second question breaks the word "erzeugen" over its lead line and
// its prompt, so the two strings belong together. Texts without _cp are plain ASCII, which has the
// same bytes in code page 437; one with an umlaut needs the suffix.
Page TestPage() {
  return {
      Ask(TestExercise({}, " Befehl um einen einfachen Piepton zu erzeugen : "_cp, {"BEEP", "beep"}, kPraise,
                       " Leider Falsch !!! Richtig ist :  BEEP")),
      Ask(TestExercise({" Befehl um einen Ton mit der Frequenz von 3000 und einer Länge von 50 zu er-"_cp},
                       " zeugen : ", {"SOUND 3000,50", "sound 3000,50"}, kPraise,
                       " Leider Falsch !!! Richtig ist :  SOUND 3000,50")),
      Ask(TestExercise({}, " Der Inhalt der Variable  musik$  soll abgespielt werden : ",
                       {"PLAY musik$", "play musik$", "PLAY MUSIK$"}, kPraise,
                       " Leider Falsch !!! Richtig ist :  PLAY musik$")),
      Empty(kTest, 3),
      SwitchTo(kText),
      // The exam starts on the screen the test leaves.
      Pause(33, kContinuePrompt, QuestionMark::None, AfterPause::Keep),
  };
}

}  // namespace

// The order of the screens in Pages is the order of the lesson, and the last has a special place:
// LessonScript::Run keeps its F2 program on offer through the test prompt. The setters only store
// values, so their own order is free.
LessonBuilder Lesson() {
  // The number selects the manifest row that supplies the title, the program name and what follows
  // the lesson. The calls below replace defaults, for example one empty row after the title
  // instead of two.
  return LessonBuilder(8)
      .EmptyRowsAfterTitle(1)
      .Pages({Screen1(), Screen2(), Screen3(), Screen4()})
      .TestPrompt(15)
      .TestTitle(" *                                    Test                                   *")
      .TestPages({TestPage()})
      .LineEditor(LineEditStyle::ScreenRow);
}

}  // namespace tavolin::lessons
