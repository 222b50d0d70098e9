// Wrappers of the engine's element labels. model_routines.h states the conventions of every
// wrapper.
#pragma once

extern "C" {

// Element labels: the label the engine makes of 16 character codes ("[", the text, "]", blanks)
// when it takes them from the front end or reads them on a line ("_" a blank, the last "[" and
// the first "]" after it delimiting the text), as 16 codes.
void ENGNlabelfromcodes(const int* codes, int* label);

}  // extern "C"
