#pragma once

#include "screen/input_field.h"

namespace tolvern {

// The menu's fields in the order they are edited. Enter and Down leave a
// field for the next one, Up for the one before; the first field takes no
// Up, the last no Down.
extern const FieldSpec kPaperField;
extern const FieldSpec kLinesField;
extern const FieldSpec kPageField;
extern const FieldSpec kOrientationField;
extern const FieldSpec kCopiesField;
extern const FieldSpec kFileField;
extern const FieldSpec kPortField;

}  // namespace tolvern
