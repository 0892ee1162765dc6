#pragma once
// How a PDF treats the document's form gaps: flat prints every field and gap as
// text, form turns each gap into a fillable text field.
#include <cstdint>

enum TZTPdfMode : uint8_t { pmFlat, pmForm };
