/*
 * Only stores the flag; each render implementation reads it and skips drawing when it is clear.
 */
#include "core/NodeRenderable.h"

void NodeRenderable::setVisible(bool isVisible) {
	visible = isVisible;
}
