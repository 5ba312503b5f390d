#pragma once

// A child node with every capability that records what the tree asked of it: updates, loads, unloads and
// renders, with the model matrix and the stack's multiply flag it saw when drawn. Optionally counts its
// own destruction into a counter the test owns.

#include "core/NodeChild.h"
#include "core/NodeLoadable.h"
#include "core/NodeRenderable.h"
#include "core/NodeUpdatable.h"
#include "render/MatrixStack.h"

#include <glm/glm.hpp>

class RecordingNode : public virtual NodeChild,
                      public virtual NodeUpdatable,
                      public virtual NodeRenderable,
                      public virtual NodeLoadable {
public:
	int updates = 0;
	int renders = 0;
	int loads = 0;
	int unloads = 0;
	glm::mat4 seenModel = glm::mat4(0.0f); // the stack's current model matrix at the last render
	bool seenMvpDirty = false;             // whether a multiply had happened since the stack was last clean
	int* destroyed;                        // incremented by the destructor when set; owned by the test

	explicit RecordingNode(int* destroyedCounter = nullptr) : destroyed(destroyedCounter) {}
	~RecordingNode() override {
		if(destroyed != nullptr) {
			++*destroyed;
		}
	}

	void update(Step*) override { ++updates; }
	void render(MatrixStack* stack, RenderOptions*) override {
		++renders;
		seenModel = stack->currentModelMatrix;
		seenMvpDirty = stack->mvpDirty;
	}
	void load() override {
		++loads;
		NodeLoadable::load();
	}
	void unload() override {
		++unloads;
		NodeLoadable::unload();
	}
};
