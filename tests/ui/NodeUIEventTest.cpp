// UI element mouse events: the hover state machine as a table, the scroll event, elements without picking,
// and whole press-and-release sequences through real picking bodies and ray tests (as the UI layer casts
// them), with the step in which each event reaches its listener. Also the picking body's life: built over
// the background rectangle, following the element, freed by disabling.

#include "ui/NodeUI.h"

#include "core/Event.h"
#include "core/Mouse.h"
#include "core/Step.h"
#include "core/Transform.h"
#include "physics/BulletWorld.h"
#include "support/InputState.h"
#include "support/UIFixture.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class NodeUIEventTest : public UIFixture {
protected:
	// The types waiting in the element's queue, in order.
	static std::vector<std::string> queued(NodeUI* e) {
		std::vector<std::string> types;
		std::queue<tessary::Event*> copy = e->eventManager.events;
		while(!copy.empty()) {
			types.push_back(copy.front()->tag);
			copy.pop();
		}
		return types;
	}

	// The UI layer's test for one element: a ray from (x, y, -1000) to (x, y, 1000) against its body alone.
	static bool rayHits(NodeUI* e, float x, float y) {
		const btVector3 from(x, y, -1000.0f);
		const btVector3 to(x, y, 1000.0f);
		btCollisionWorld::AllHitsRayResultCallback callback(from, to);
		btTransform fromTransform;
		fromTransform.setIdentity();
		fromTransform.setOrigin(from);
		btTransform toTransform;
		toTransform.setIdentity();
		toTransform.setOrigin(to);
		btCollisionWorld::rayTestSingle(fromTransform, toTransform, e->body, e->shape, e->body->getWorldTransform(),
			callback);
		return callback.hasHit();
	}

	// A window-sized root without picking holding a mouse-enabled button whose background spans
	// (13, 13)-(37, 27): placed at (10, 10), margin 3, padding 2, inner size 20 x 10.
	NodeUI* makeButton() {
		root = element(false);
		root->setPixelWidth(WIDTH);
		root->setPixelHeight(HEIGHT);
		NodeUI* button = element(true);
		button->boxSizing = 0;
		button->setMargin(3);
		button->setPadding(2);
		button->setPixelWidth(20);
		button->setPixelHeight(10);
		root->addChild(button);
		button->translatePhysical(10, 10, 0, false);
		return button;
	}

	// One step as the layer runs it: the elements' updates, then the ray at the mouse position.
	void step(NodeUI* button) {
		root->update(&stepRecord);
		button->hitByRay = rayHits(button, static_cast<float>(mouse->x), static_cast<float>(mouse->y));
	}

	NodeUI* root = nullptr;
	Mouse* mouse = Mouse::getInstance();
	Step stepRecord;
};

// A shape that notes, when it is deleted, whether any body in the world still uses it.
class WatchedShape : public btSphereShape {
public:
	WatchedShape(btDiscreteDynamicsWorld* world, bool* deleted, bool* usedWhenDeleted)
		: btSphereShape(1.0f), world(world), deleted(deleted), usedWhenDeleted(usedWhenDeleted) {}
	~WatchedShape() override {
		*deleted = true;
		for(int i = 0; i < world->getNumCollisionObjects(); ++i) {
			if(world->getCollisionObjectArray()[i]->getCollisionShape() == this) {
				*usedWhenDeleted = true;
			}
		}
	}
	btDiscreteDynamicsWorld* world; // not owned
	bool* deleted;                  // owned by the test
	bool* usedWhenDeleted;
};

enum class State { Outside, Hovered, Pressed, PressedOutside };
// Tapped: pressed and released between two steps; Repressed: released and pressed again, so held.
enum class Input { None, Pressed, Released, Tapped, Repressed };

} // namespace

// Every state under every input, on an element whose last ray test hit or missed it.
TEST_F(NodeUIEventTest, stateMachineTable) {
	struct Case {
		State from;
		bool hit;
		Input input;
		State to;
		std::vector<std::string> events;
	};
	const std::vector<Case> cases = {
		{State::Outside, true, Input::None, State::Hovered, {"mousein"}},
		{State::Outside, true, Input::Pressed, State::Pressed, {"mousein", "mousedown"}},
		{State::Outside, true, Input::Released, State::Hovered, {"mousein", "mouseup"}},
		{State::Outside, false, Input::Released, State::Outside, {}},
		{State::Outside, false, Input::Pressed, State::Outside, {}},
		{State::Outside, false, Input::None, State::Outside, {}},
		{State::Hovered, true, Input::None, State::Hovered, {}},
		{State::Hovered, true, Input::Pressed, State::Pressed, {"mousedown"}},
		{State::Hovered, true, Input::Released, State::Hovered, {"mouseup"}},
		{State::Hovered, false, Input::Released, State::Outside, {"mouseout"}},
		{State::Hovered, false, Input::None, State::Outside, {"mouseout"}},
		{State::Pressed, true, Input::None, State::Pressed, {}},
		{State::Pressed, true, Input::Pressed, State::Pressed, {"mousedown"}},
		{State::Pressed, true, Input::Released, State::Hovered, {"click", "mouseup"}},
		{State::Pressed, false, Input::Released, State::Outside, {"mouseout"}},
		{State::Pressed, false, Input::None, State::PressedOutside, {"mouseout"}},
		{State::PressedOutside, true, Input::None, State::Pressed, {"mousein"}},
		{State::PressedOutside, true, Input::Pressed, State::Pressed, {"mousein", "mousedown"}},
		{State::PressedOutside, true, Input::Released, State::Hovered, {"mousein", "click", "mouseup"}},
		{State::PressedOutside, false, Input::Released, State::Outside, {}},
		{State::PressedOutside, false, Input::None, State::PressedOutside, {}},
		{State::Outside, true, Input::Tapped, State::Hovered, {"mousein", "mousedown", "click", "mouseup"}},
		{State::Hovered, true, Input::Tapped, State::Hovered, {"mousedown", "click", "mouseup"}},
		{State::Hovered, false, Input::Tapped, State::Outside, {"mouseout"}},
		{State::PressedOutside, false, Input::Tapped, State::Outside, {}},
		{State::Pressed, true, Input::Repressed, State::Pressed, {"mousedown"}},
		{State::Hovered, true, Input::Repressed, State::Pressed, {"mousedown"}},
	};
	const auto flags = [](State s) {
		switch(s) {
		case State::Outside: return std::make_pair(false, false);
		case State::Hovered: return std::make_pair(true, false);
		case State::Pressed: return std::make_pair(true, true);
		case State::PressedOutside: return std::make_pair(false, true);
		}
		return std::make_pair(false, false);
	};
	NodeUI* e = element(true);
	e->setPixelWidth(10);
	e->setPixelHeight(10);
	Step step;
	e->update(&step); // first layout out of the way
	for(size_t i = 0; i < cases.size(); ++i) {
		const Case& c = cases[i];
		SCOPED_TRACE("case " + std::to_string(i));
		e->eventManager.update(&step); // empty the queue
		std::tie(e->isHovered, e->isDown) = flags(c.from);
		e->hitByRay = c.hit;
		switch(c.input) {
		case Input::None: break;
		case Input::Pressed: mouse->mouseDownListener(0); break;
		case Input::Released: mouse->mouseUpListener(0); break;
		case Input::Tapped:
			mouse->mouseDownListener(0);
			mouse->mouseUpListener(0);
			break;
		case Input::Repressed:
			mouse->mouseUpListener(0);
			mouse->mouseDownListener(0);
			break;
		}
		e->update(&step);
		EXPECT_EQ(queued(e), c.events);
		EXPECT_EQ(std::make_pair(e->isHovered, e->isDown), flags(c.to));
		// A button change over the element uses up the mark; otherwise the next ray test rewrites it.
		EXPECT_EQ(e->hitByRay, c.hit && c.input == Input::None);
		mouse->update();
	}
}

// Over the element, a scroll above 2^-23 in size queues "mousewheel" with the delta, before the other events.
TEST_F(NodeUIEventTest, scrollQueuesMousewheelWithDelta) {
	struct Case {
		double scroll;
		bool event;
	};
	const Case cases[] = {{0.0, false}, {1.1920929e-7, false}, {-1.1920929e-7, false}, {2.4e-7, true},
		{-1.0, true}, {3.5, true}};
	NodeUI* e = element(true);
	Step step;
	for(const Case& c : cases) {
		SCOPED_TRACE(c.scroll);
		e->eventManager.update(&step);
		e->isHovered = false;
		e->isDown = false;
		e->hitByRay = true;
		mouse->scrollDelta = c.scroll;
		mouse->mouseDownListener(0);
		e->update(&step);
		if(c.event) {
			EXPECT_EQ(queued(e), (std::vector<std::string>{"mousewheel", "mousein", "mousedown"}));
			EXPECT_EQ(e->eventManager.events.front()->getFloatData("delta"), static_cast<float>(c.scroll));
		} else {
			EXPECT_EQ(queued(e), (std::vector<std::string>{"mousein", "mousedown"}));
		}
		mouse->update();
	}
	// Not over the element: no wheel event.
	e->eventManager.update(&step);
	e->hitByRay = false;
	e->isHovered = false;
	mouse->scrollDelta = 2.0;
	e->update(&step);
	EXPECT_TRUE(queued(e).empty());
}

// An element without picking ignores marks and buttons.
TEST_F(NodeUIEventTest, disabledElementRaisesNothing) {
	NodeUI* e = element(false);
	Step step;
	e->hitByRay = true;
	mouse->mouseDownListener(0);
	mouse->scrollDelta = 1.0;
	e->update(&step);
	EXPECT_TRUE(queued(e).empty());
	EXPECT_FALSE(e->isHovered);
	EXPECT_FALSE(e->isDown);
	EXPECT_TRUE(e->hitByRay);
}

// Whole sequences through the picking body: what each listener receives, and in which step. Per step: the
// mouse position and the button changes polled before it; the element turns the previous step's ray test into
// events in its update, and they reach the listeners in the step after that.
TEST_F(NodeUIEventTest, sequencesThroughPicking) {
	struct Frame {
		float x, y;
		bool press;
		bool release;
	};
	struct Case {
		std::string name;
		std::vector<Frame> frames;
		std::vector<std::string> delivered; // "step:type"
	};
	const float inX = 20, inY = 20;   // inside the background
	const float outX = 50, outY = 40; // outside
	const std::vector<Case> cases = {
		{"press and release over the element",
			{{inX, inY, false, false}, {inX, inY, false, false}, {inX, inY, false, false}, {inX, inY, true, false},
				{inX, inY, false, false}, {inX, inY, false, true}, {inX, inY, false, false}},
			{"2:mousein", "4:mousedown", "6:click", "6:mouseup"}},
		{"press, move off, release elsewhere",
			{{inX, inY, false, false}, {inX, inY, false, false}, {inX, inY, true, false}, {outX, outY, false, false},
				{outX, outY, false, false}, {outX, outY, false, true}, {outX, outY, false, false}, {inX, inY, false, false},
				{inX, inY, false, false}, {inX, inY, false, false}, {inX, inY, false, false}},
			{"2:mousein", "3:mousedown", "5:mouseout", "9:mousein"}},
		{"press, move off and back, release over it",
			{{inX, inY, false, false}, {inX, inY, true, false}, {outX, outY, false, false}, {outX, outY, false, false},
				{inX, inY, false, false}, {inX, inY, false, false}, {inX, inY, false, true}, {inX, inY, false, false}},
			{"2:mousein", "2:mousedown", "4:mouseout", "6:mousein", "7:click", "7:mouseup"}},
		{"press and release inside one step",
			{{inX, inY, false, false}, {inX, inY, false, false}, {inX, inY, true, true}, {inX, inY, false, false}},
			{"2:mousein", "3:mousedown", "3:click", "3:mouseup"}},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.name);
		NodeUI* button = makeButton();
		std::vector<std::string> delivered;
		int current = 0;
		for(const char* type : {"mousein", "mouseout", "mousedown", "mouseup", "click", "mousewheel"}) {
			button->eventManager.addEventListener(type, [&delivered, &current](tessary::Event* event) {
				delivered.push_back(std::to_string(current) + ":" + event->tag);
			});
		}
		for(size_t i = 0; i < c.frames.size(); ++i) {
			const Frame& f = c.frames[i];
			current = static_cast<int>(i);
			mouse->x = f.x;
			mouse->y = f.y;
			if(f.press) {
				mouse->mouseDownListener(0);
			}
			if(f.release) {
				mouse->mouseUpListener(0);
			}
			step(button);
			mouse->update();
		}
		EXPECT_EQ(delivered, c.delivered);
		resetInputState();
	}
}

// Two overlapping elements under the mouse each get their own wheel event.
TEST_F(NodeUIEventTest, overlappingElementsEachGetTheScroll) {
	root = element(false);
	root->setPixelWidth(WIDTH);
	root->setPixelHeight(HEIGHT);
	NodeUI* a = element(true);
	NodeUI* b = element(true);
	for(NodeUI* e : {a, b}) {
		e->setPixelWidth(30);
		e->setPixelHeight(30);
		root->addChild(e);
	}
	b->translatePhysical(10, 10, 0, false);
	mouse->x = 20;
	mouse->y = 20;
	std::vector<float> deltas;
	for(NodeUI* e : {a, b}) {
		e->eventManager.addEventListener("mousewheel",
			[&deltas](tessary::Event* event) { deltas.push_back(event->getFloatData("delta")); });
	}
	for(int i = 0; i < 3; ++i) {
		mouse->scrollDelta = i == 1 ? -2.0 : 0.0;
		root->update(&stepRecord);
		for(NodeUI* e : {a, b}) {
			e->hitByRay = rayHits(e, 20, 20);
		}
	}
	// Scroll seen in step 1 by neither (the ray first crossed them after step 0's updates, so step 1's
	// update raises the wheel), delivered in step 2.
	EXPECT_EQ(deltas, (std::vector<float>{-2.0f, -2.0f}));
}

// The hull covers the background rectangle in the layer's space: paddings inside, margins outside; it
// follows the element when its wrapper moves or its size changes.
TEST_F(NodeUIEventTest, pickingBodyCoversTheBackground) {
	NodeUI* button = makeButton();
	root->update(&stepRecord);
	ASSERT_NE(button->body, nullptr);
	ASSERT_NE(button->shape, nullptr);
	EXPECT_EQ(button->body->getCollisionShape(), button->shape);
	EXPECT_EQ(button->body->getUserPointer(), static_cast<void*>(static_cast<NodeBulletBody*>(button)));
	EXPECT_EQ(button->body->getInvMass(), 0.0f);
	struct Probe {
		float x, y;
		bool hit;
	};
	const Probe probes[] = {
		{20, 20, true},     // contents
		{13.5f, 13.5f, true}, // padding, bottom left
		{36.5f, 26.5f, true}, // padding, top right
		{11.5f, 20, false}, // left margin
		{20, 28.5f, false}, // top margin
		{38.5f, 20, false}, // right margin
		{50, 40, false},
	};
	for(const Probe& p : probes) {
		SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y));
		EXPECT_EQ(rayHits(button, p.x, p.y), p.hit);
	}

	// Moved by 20 to the right and made 5 wider: the next update rebuilds the hull there.
	button->translatePhysical(30, 10, 0, false);
	button->setPixelWidth(25);
	NodeUI::invalidate(button);
	root->update(&stepRecord);
	EXPECT_FALSE(rayHits(button, 20, 20));
	EXPECT_TRUE(rayHits(button, 40, 20));
	EXPECT_TRUE(rayHits(button, 61.5f, 20));
	EXPECT_FALSE(rayHits(button, 63.5f, 20));
	// The body stays at the origin, and so does the element's own transform.
	EXPECT_EQ(button->body->getWorldTransform().getOrigin(), btVector3(0, 0, 0));
	EXPECT_EQ(button->childTransform->translationVector, glm::vec3(0, 0, 0));
	EXPECT_EQ(world->world->getNumCollisionObjects(), 1);
}

// Elements made without picking never touch a body; enabling and disabling adds and frees the body, its
// motion state and its shape each time (the sanitizer run reports anything left behind).
TEST_F(NodeUIEventTest, enableAndDisableCycles) {
	NodeUI* e = element(false);
	EXPECT_EQ(e->body, nullptr);
	EXPECT_EQ(e->shape, nullptr);
	EXPECT_EQ(world->world->getNumCollisionObjects(), 0);
	e->setMouseEnabled(false); // unchanged: nothing
	for(int i = 0; i < 3; ++i) {
		e->setMouseEnabled(true);
		EXPECT_TRUE(e->mouseEnabled);
		ASSERT_NE(e->body, nullptr);
		EXPECT_NE(e->shape, nullptr);
		EXPECT_EQ(world->world->getNumCollisionObjects(), 1);
		Step step;
		e->update(&step); // rebuilds the shape in place
		EXPECT_EQ(e->body->getCollisionShape(), e->shape);
		EXPECT_EQ(world->world->getNumCollisionObjects(), 1);
		e->setMouseEnabled(false);
		EXPECT_FALSE(e->mouseEnabled);
		EXPECT_EQ(e->body, nullptr);
		EXPECT_EQ(e->shape, nullptr);
		EXPECT_EQ(world->world->getNumCollisionObjects(), 0);
	}
	// Destroying an enabled element takes its body out of the world.
	auto* enabled = new NodeUI(world, true);
	EXPECT_EQ(world->world->getNumCollisionObjects(), 1);
	delete enabled;
	EXPECT_EQ(world->world->getNumCollisionObjects(), 0);
}

// A picking shape is freed only after no body in the world uses it: when the hull is rebuilt and when
// picking is turned off.
TEST_F(NodeUIEventTest, oldShapesAreFreedAfterTheBodyLetsGo) {
	for(bool disable : {false, true}) {
		SCOPED_TRACE(disable ? "disable" : "rebuild");
		NodeUI* e = element(true);
		bool deleted = false;
		bool used = false;
		// The element's body is moved onto a watched shape, in the world as before.
		auto* watched = new WatchedShape(world->world, &deleted, &used);
		world->world->removeRigidBody(e->body);
		e->body->setCollisionShape(watched);
		world->world->addRigidBody(e->body);
		delete e->shape;
		e->shape = watched;

		if(disable) {
			e->setMouseEnabled(false);
		} else {
			e->updateCollider();
			EXPECT_EQ(e->body->getCollisionShape(), e->shape);
		}
		EXPECT_TRUE(deleted);
		EXPECT_FALSE(used);
	}
}
