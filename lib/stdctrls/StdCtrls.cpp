/*
 * Registers the five standard component classes so that window descriptions can name them.
 */
#include "stdctrls/StdCtrls.h"

#include "classes/Reader.h"

void RegisterStandardClasses()
{
    for (const TClassInfo* Class : {&TButton::ClassInfo(), &TLabel::ClassInfo(), &TShape::ClassInfo(),
                                    &TSpinEdit::ClassInfo(), &TTimer::ClassInfo()})
        RegisterClass(*Class);
}
