// The output profiles and the setting lists of the "Encoder" page.
#include "reclip/TForm1.h"

namespace reclip {

void TForm1::ReadProfiles() {}

void TForm1::FillProfileList() {}

void TForm1::cmbProfileClick() {}

void TForm1::StoreComboChoices() {}

} // namespace reclip
