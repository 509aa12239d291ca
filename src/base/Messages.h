#pragma once

// The styles of the program's message boxes, and the texts that several
// operations show alike. Texts are Windows-1252; "\r" breaks a line.

#include <string>
#include <string_view>

#include "base/FixedText.h"
#include "base/Platform.h"

namespace rezepta {

inline constexpr MessageStyle kInformationStyle{MessageIcon::Information, MessageButtons::Ok};
inline constexpr MessageStyle kExclamationStyle{MessageIcon::Exclamation, MessageButtons::Ok};
inline constexpr MessageStyle kExclamationOkCancelStyle{MessageIcon::Exclamation,
                                                        MessageButtons::OkCancel};
inline constexpr MessageStyle kQuestionYesNoStyle{MessageIcon::Question, MessageButtons::YesNo};
inline constexpr MessageStyle kQuestionYesNoDefaultNoStyle{MessageIcon::Question,
                                                           MessageButtons::YesNo, true};
inline constexpr MessageStyle kQuestionYesNoCancelStyle{MessageIcon::Question,
                                                        MessageButtons::YesNoCancel};
inline constexpr MessageStyle kStopYesNoCancelStyle{MessageIcon::Stop, MessageButtons::YesNoCancel};
inline constexpr MessageStyle kPlainOkCancelStyle{MessageIcon::None, MessageButtons::OkCancel};

// A message box with a fixed text.
struct Message {
    std::string_view text;
    std::string_view caption;
    MessageStyle style;
};

// Shows `message` and returns the user's answer.
inline MessageResult show(Platform& platform, const Message& message) {
    return platform.messageBox(message.text, message.caption, message.style);
}

inline constexpr std::string_view kIoErrorCaption = "Ein-/Ausgabe-Fehler";
inline constexpr std::string_view kPrinterErrorText = "Fehler bei der Ausgabe auf den Drucker!";
inline constexpr std::string_view kOutOfMemoryText = "Nicht gen\xFCgend Speicher verf\xFCgbar!";
inline constexpr std::string_view kPrintCaption = "..Datens\xE4tze drucken..";
inline constexpr std::string_view kSortCaption = "..Datens\xE4tze sortieren..";

// The notice that a set has reached its `capacity` of records, followed by
// `consequence` on a line of its own.
inline std::string capacityReachedText(unsigned long capacity, std::string_view consequence) {
    return "Sie haben die Obergrenze an \rDatens\xE4tzen (" + decimal(capacity) + ") erreicht.\r" +
           std::string(consequence);
}

}  // namespace rezepta
