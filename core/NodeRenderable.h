#pragma once

// Mixin for nodes that draw. Each render implementation checks `visible` itself.

#include "core/Node.h"

class MatrixStack;
class RenderOptions;

class NodeRenderable : public virtual Node {
public:
	bool visible = true;

	virtual void setVisible(bool visible);
	virtual void render(MatrixStack* matrixStack, RenderOptions* renderOptions) = 0;
};
