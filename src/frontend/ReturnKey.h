#pragma once

class QAbstractButton;

namespace verbarium::frontend {

// Makes Return and Enter press button while it has the focus, as Space does. Outside dialogs Qt
// gives these keys to no button.
void PressOnReturn(QAbstractButton* button);

}  // namespace verbarium::frontend
