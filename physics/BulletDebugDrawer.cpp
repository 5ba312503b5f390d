#include "physics/BulletDebugDrawer.h"

#include "core/Transform.h"
#include "render/ComponentShaderBase.h"
#include "render/RenderOptions.h"
#include "render/ShaderComponentMVP.h"
#include "render/ShaderComponentTexture.h"

#include <GL/glew.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {
constexpr float lineWidth = 2.5f; // pixels
constexpr float pi = 3.1415927f;

// The drawer's shader reads colour and position from generic attributes, which the fixed-function calls
// do not feed (only attribute 0 aliases glVertex). So each colour and vertex also goes to the shader's own
// attribute; a location of -1 (not in the program) is skipped.
void colour(const Shader* shader, float r, float g, float b, float a) {
	glColor4f(r, g, b, a);
	if(shader->aVertexColorLocation >= 0) {
		glVertexAttrib4f(static_cast<GLuint>(shader->aVertexColorLocation), r, g, b, a);
	}
}

// Every drawer not yet deleted: a world that is deleted must reach the drawers made for it even when it
// does not hold them. Never freed, so that no drawer outlives it at exit.
std::vector<BulletDebugDrawer*>& liveDrawers() {
	static auto* drawers = new std::vector<BulletDebugDrawer*>();
	return *drawers;
}

void vertex(const Shader* shader, double x, double y, double z) {
	if(shader->aVertexPositionLocation > 0) {
		glVertexAttrib3d(static_cast<GLuint>(shader->aVertexPositionLocation), x, y, z);
	}
	// Last: attribute 0 is what emits the vertex.
	glVertex3d(x, y, z);
}
} // namespace

BulletDebugDrawer::BulletDebugDrawer(btCollisionWorld* drawnWorld)
	: world(drawnWorld), shader(new ComponentShaderBase(false)) {
	shader->addComponent(new ShaderComponentMVP(shader));
	shader->addComponent(new ShaderComponentTexture(shader, -1));
	shader->compileShader();
	shader->load();
	liveDrawers().push_back(this);
}

BulletDebugDrawer::~BulletDebugDrawer() {
	if(world != nullptr && world->getDebugDrawer() == this) {
		world->setDebugDrawer(nullptr);
	}
	world = nullptr;
	std::vector<BulletDebugDrawer*>& drawers = liveDrawers();
	drawers.erase(std::remove(drawers.begin(), drawers.end(), this), drawers.end());
	delete shader;
	shader = nullptr;
}

void BulletDebugDrawer::forgetWorld(const btCollisionWorld* deleted) {
	for(BulletDebugDrawer* drawer : liveDrawers()) {
		if(drawer->world == deleted) {
			drawer->world = nullptr;
		}
	}
}

void BulletDebugDrawer::render(MatrixStack* stack, RenderOptions* options) {
	if(!visible) {
		return;
	}
	GLfloat previousWidth = 1.0f;
	glGetFloatv(GL_LINE_WIDTH, &previousWidth);
	glLineWidth(lineWidth);
	const bool depthTest = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
	if(depthTest) {
		glDisable(GL_DEPTH_TEST);
	}

	// The colour attribute's current value is shared with every later draw that does not feed it from a
	// buffer; it is put back afterwards.
	GLfloat previousColour[4] = {0, 0, 0, 1};
	const GLint colourLocation = shader->aVertexColorLocation;
	if(colourLocation >= 0) {
		glGetVertexAttribfv(static_cast<GLuint>(colourLocation), GL_CURRENT_VERTEX_ATTRIB, previousColour);
	}

	options->shader = shader;
	if(shader->programId != -1) {
		glUseProgram(static_cast<GLuint>(shader->programId));
		shader->clean(stack, options, this);
	}
	if(world != nullptr) {
		world->debugDrawWorld();
	}

	if(colourLocation >= 0) {
		glVertexAttrib4fv(static_cast<GLuint>(colourLocation), previousColour);
	}

	if(depthTest) {
		glEnable(GL_DEPTH_TEST);
	}
	glLineWidth(previousWidth);
}

void BulletDebugDrawer::load() {
	shader->load();
	if(childTransform != nullptr) {
		childTransform->load();
	}
	NodeLoadable::load();
}

void BulletDebugDrawer::unload() {
	shader->unload();
	if(childTransform != nullptr) {
		childTransform->unload();
	}
	NodeLoadable::unload();
}

void BulletDebugDrawer::drawLine(const btVector3& from, const btVector3& to, const btVector3& fromColor,
	const btVector3& toColor) {
	glBegin(GL_LINES);
	colour(shader, fromColor.x(), fromColor.y(), fromColor.z(), 1.0f);
	vertex(shader, from.x(), from.y(), from.z());
	colour(shader, toColor.x(), toColor.y(), toColor.z(), 1.0f);
	vertex(shader, to.x(), to.y(), to.z());
	glEnd();
}

void BulletDebugDrawer::drawLine(const btVector3& from, const btVector3& to, const btVector3& color) {
	drawLine(from, to, color, color);
}

void BulletDebugDrawer::drawSphere(const btVector3& p, btScalar radius, const btVector3& color) {
	colour(shader, color.x(), color.y(), color.z(), 1.0f);
	// Placed by offsetting every vertex: the shader ignores the fixed-function matrix (glTranslatef).
	const int lats = 5;
	const int longs = 5;
	// Strip i joins latitude i - 1 to latitude i; the first starts below the south pole, so neighbouring
	// strips overlap.
	for(int i = 0; i <= lats; ++i) {
		float lat0 = pi * (-0.5f + float(i - 1) / lats);
		float z0 = radius * std::sin(lat0);
		float zr0 = radius * std::cos(lat0);
		float lat1 = pi * (-0.5f + float(i) / lats);
		float z1 = radius * std::sin(lat1);
		float zr1 = radius * std::cos(lat1);
		glBegin(GL_QUAD_STRIP);
		for(int j = 0; j <= longs; ++j) {
			float lng = 2 * pi * float(j - 1) / longs;
			float x = std::cos(lng);
			float y = std::sin(lng);
			glNormal3f(x * zr0, y * zr0, z0);
			vertex(shader, p.x() + x * zr0, p.y() + y * zr0, p.z() + z0);
			glNormal3f(x * zr1, y * zr1, z1);
			vertex(shader, p.x() + x * zr1, p.y() + y * zr1, p.z() + z1);
		}
		glEnd();
	}
}

void BulletDebugDrawer::drawTriangle(const btVector3& a, const btVector3& b, const btVector3& c,
	const btVector3& color, btScalar alpha) {
	btVector3 normal = (b - a).cross(c - a);
	const btScalar length = normal.length();
	// A degenerate triangle has no normal; dividing would send NaN to GL.
	if(length > 0) {
		normal /= length;
	}
	glBegin(GL_TRIANGLES);
	colour(shader, color.x(), color.y(), color.z(), alpha);
	glNormal3d(normal.x(), normal.y(), normal.z());
	vertex(shader, a.x(), a.y(), a.z());
	vertex(shader, b.x(), b.y(), b.z());
	vertex(shader, c.x(), c.y(), c.z());
	glEnd();
}

void BulletDebugDrawer::drawContactPoint(const btVector3& pointOnB, const btVector3& normalOnB, btScalar,
	int, const btVector3& color) {
	const btVector3 to = pointOnB + normalOnB;
	colour(shader, color.x(), color.y(), color.z(), 1.0f);
	glBegin(GL_LINES);
	vertex(shader, pointOnB.x(), pointOnB.y(), pointOnB.z());
	vertex(shader, to.x(), to.y(), to.z());
	glEnd();
}

void BulletDebugDrawer::reportErrorWarning(const char* text) {
	std::printf("%s\n", text != nullptr ? text : "");
}

void BulletDebugDrawer::draw3dText(const btVector3& location, const char*) {
	glRasterPos3f(location.x(), location.y(), location.z());
}

void BulletDebugDrawer::setDebugMode(int mode) {
	debugMode = mode;
}

int BulletDebugDrawer::getDebugMode() const {
	return debugMode;
}
