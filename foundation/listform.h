// The three forms a list is written in (foundation/listformat.h says what
// each writes).
#ifndef FOUNDATION_LISTFORM_H_
#define FOUNDATION_LISTFORM_H_

enum class listform { transfer, escaped, binary };

#endif  // FOUNDATION_LISTFORM_H_
