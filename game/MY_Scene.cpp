#include "game/MY_Scene.h"

#include "audio/OpenAL_Sound.h"
#include "content/AssetAudio.h"
#include "content/AssetFont.h"
#include "content/AssetMesh.h"
#include "content/AssetTexture.h"
#include "content/Scenario.h"
#include "core/Game.h"
#include "core/Keyboard.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Step.h"
#include "core/Tessary.h"
#include "core/Timeout.h"
#include "core/Transform.h"
#include "physics/BulletMeshEntity.h"
#include "physics/BulletWorld.h"
#include "render/ComponentShaderBase.h"
#include "render/ComponentShaderText.h"
#include "render/MeshFactory.h"
#include "render/PerspectiveCamera.h"
#include "render/QuadMesh.h"
#include "render/RenderOptions.h"
#include "render/RenderSurface.h"
#include "render/Shader.h"
#include "render/ShaderComponentMVP.h"
#include "render/ShaderComponentText.h"
#include "render/ShaderComponentTexture.h"
#include "render/StandardFrameBuffer.h"
#include "render/TriMesh.h"
#include "ui/LinearLayout.h"
#include "ui/TextLabel.h"
#include "ui/VerticalLinearLayout.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <sstream>

namespace {

// One draw of the engine's generator, scaled into [0, 1].
float random01() {
	return static_cast<float>(tessary::nextRandom()) * 9.3132257e-10f;
}

constexpr short COLLIDE_ALL = static_cast<short>(0xFFFF); // group and mask: collide with everything
constexpr float CLOUD_REPEATS = 30.0f;                   // texture repeats across the cloud plane
constexpr float CLOUD_SCROLL = 0.1f;                     // texture repeats scrolled per step
constexpr float SPAWN_DEPTH = -300.0f;                   // world z where rings appear
constexpr float STEER_IMPULSE = 30.0f;                   // per held key and step (mass 10: 3 units/s)
constexpr float WALL_SPEED = 10.0f;                      // units/s beyond a wall that get damped
constexpr float MIN_CAMERA_DISTANCE = 3.0f;              // world units

// Runs a completed timer again from zero.
void restart(Timeout* timer) {
	timer->completed = false;
	timer->started = false;
	timer->elapsedSeconds = 0;
	timer->start();
}

} // namespace

MY_Scene::MY_Scene(Game* game)
    : Scene(game),
      renderSurfaceShader(new Shader("assets/RenderSurface", false, true)),
      renderSurface(new RenderSurface(renderSurfaceShader)),
      frameBuffer(new StandardFrameBuffer(true)),
      baseShader(new ComponentShaderBase(true)),
      textShader(new ComponentShaderText()),
      world(new BulletWorld(0.0f, -9.8f, 0.0f)),
      uiLayer(0, 0, 0, 0) {
	baseShader->addComponent(new ShaderComponentMVP(baseShader));
	baseShader->addComponent(new ShaderComponentTexture(baseShader, -1.0f));
	baseShader->compileShader();

	textShader->textComponent->textColor = glm::vec3(0.0f, 64.0f / 255.0f, 165.0f / 255.0f);
	textShader->textComponent->dirty = true;
	textShader->makeDirty();

	renderSurface->magFilter = GL_NEAREST;
	renderSurface->minFilter = GL_NEAREST;

	// The mouse-look camera every scene starts with has no use here: it goes with its holder.
	Transform* defaultCameraHolder = cameras.front()->firstParent();
	childTransform->removeChild(defaultCameraHolder);
	delete defaultCameraHolder;
	cameras.pop_back();

	baseShader->incrementReferenceCount();
	textShader->incrementReferenceCount();
	renderSurface->incrementReferenceCount();
	renderSurfaceShader->incrementReferenceCount();
	frameBuffer->incrementReferenceCount();

	// Clouds: a 1000 x 1000 square laid flat, on a static plane body at y = 0.
	clouds = makeBody(MeshFactory::getSquareMesh(0.5f));
	clouds->shape = new btStaticPlaneShape(btVector3(0, 1, 0), 0);
	clouds->createRigidBody(0, COLLIDE_ALL, COLLIDE_ALL);
	clouds->body->setFriction(0);
	childTransform->addChild(clouds, true);
	clouds->meshTransform->scale(-1000, 1000, 1, true);
	clouds->meshTransform->rotate(-90, 1, 0, 0);
	clouds->body->getWorldTransform().setRotation(btQuaternion(btVector3(0, 1, 0), SIMD_PI));
	MeshInterface* cloudMesh = clouds->mesh;
	cloudMesh->magFilter = GL_NEAREST;
	cloudMesh->minFilter = GL_LINEAR;
	cloudMesh->pushTexture(Scenario::getTexture("CLOUDS")->texture);
	for(Vertex& vertex : cloudMesh->vertices) {
		vertex.u *= CLOUD_REPEATS;
		vertex.v *= CLOUD_REPEATS;
	}
	cloudMesh->dirty = true;

	// The ship: a box body of mass 10 that moves in x and y only, never turns and never sleeps.
	MeshInterface* shipMesh = firstMesh("SHIP");
	ship = makeBody(shipMesh);
	childTransform->addChild(ship, true);
	shipMesh->magFilter = GL_NEAREST;
	shipMesh->minFilter = GL_NEAREST;
	lendTexture(shipMesh, Scenario::getTexture("SHIP")->texture);
	ship->setColliderAsBoundingBox();
	ship->createRigidBody(10, COLLIDE_ALL, COLLIDE_ALL);
	ship->body->setLinearFactor(btVector3(1, 1, 0));
	ship->body->setAngularFactor(0);
	ship->maxVelocity = glm::vec3(10, 10, 0);
	ship->body->setActivationState(DISABLE_DEACTIVATION);
	ship->translatePhysical(0, 10, 0, true);
	cameraDistance = MIN_CAMERA_DISTANCE;

	// The chase camera rides under the ship's mesh transform, behind and above it, looking down -z.
	camera = new PerspectiveCamera();
	cameras.push_back(camera);
	Transform* cameraHolder = ship->meshTransform->addChild(camera, true);
	camera->nearClip = 0.01f;
	camera->farClip = 1000;
	camera->childTransform->rotate(90, 0, 1, 0);
	cameraHolder->translate(0, 1.5f, cameraDistance, false);
	camera->yaw = 90;
	camera->pitch = -10;
	activeCamera = camera;
	roll = 0;

	MeshInterface* puffMesh = firstMesh("SPHERE");
	puffMesh->magFilter = GL_NEAREST;
	puffMesh->minFilter = GL_NEAREST;
	lendTexture(puffMesh, Scenario::getTexture("TRAIL")->texture);

	MeshInterface* ringMesh = firstMesh("RING");
	ringMesh->magFilter = GL_NEAREST;
	ringMesh->minFilter = GL_NEAREST;
	lendTexture(ringMesh, Scenario::getTexture("RING")->texture);

	trailTimer = new Timeout(static_cast<double>(0.05f), [this, puffMesh](tessary::Event* event) {
		spawnPuff(event, puffMesh);
	});
	trailTimer->start();
	ringTimer = new Timeout(0.5, [this, ringMesh](tessary::Event* event) { spawnRing(event, ringMesh); });
	ringTimer->start();

	// HUD: a full-window column drawn through its own frame, the score label centred near its top.
	VerticalLinearLayout* hud = new VerticalLinearLayout(uiLayer.world);
	hud->setHeight(1.0f);
	hud->setWidth(1.0f);
	hud->marginTop.setValue(0.1f);
	hud->renderMode = NodeUI::TEXTURE;
	hud->frameDirty = true;
	hud->verticalAlignment = VerticalAlignment::TOP;

	scoreLabel = new TextLabel(uiLayer.world, Scenario::getFont("FONT")->font, textShader, 1.0f);
	scoreLabel->horizontalAlignment = HorizontalAlignment::CENTER;
	scoreLabel->setText(scoreText(score));
	scoreLabel->applyToChildren(&NodeUI::invalidate, true);
	hud->addChild(scoreLabel);
	uiLayer.addChild(hud);

	music = Scenario::getAudio("BGM")->sound;
	blip = Scenario::getAudio("BLIP")->sound;
	music->play(true);
}

MY_Scene::~MY_Scene() {
	if(ownsChildTransform) {
		delete childTransform;
		childTransform = nullptr;
		ownsChildTransform = false;
	}
	// Each found by pointer from the back, so a mesh standing in for several ids gives back each texture once.
	for(auto lent = lentTextures.rbegin(); lent != lentTextures.rend(); ++lent) {
		std::vector<Texture*>& textures = lent->first->textures;
		auto found = std::find(textures.rbegin(), textures.rend(), lent->second);
		if(found != textures.rend()) {
			lent->first->removeTextureAt(static_cast<unsigned int>(std::distance(found, textures.rend()) - 1));
		}
	}
	lentTextures.clear();
	baseShader->decrementAndDelete();
	textShader->decrementAndDelete();
	renderSurface->decrementAndDelete();
	renderSurfaceShader->decrementAndDelete();
	// Its GL frame buffer, colour texture and depth buffer go now, whoever else still counts on the object.
	frameBuffer->unload();
	frameBuffer->decrementAndDelete();
	rings.clear();
	puffs.clear();
	delete trailTimer;
	delete ringTimer;
	// Every body of the tree has left it by now.
	delete world;
}

MeshInterface* MY_Scene::firstMesh(const std::string& id) {
	AssetMesh* asset = Scenario::getMesh(id);
	if(asset->meshes.empty()) {
		Log::warn("Mesh \"" + id + "\" holds no mesh: the DEFAULT mesh is used.");
		asset = Scenario::defaultMesh;
	}
	return asset->meshes.front();
}

std::string MY_Scene::scoreText(float value) {
	std::ostringstream text;
	text << "SCORE: " << value;
	return text.str();
}

void MY_Scene::lowResolutionSize(int windowWidth, int windowHeight, int& width, int& height) {
	width = 320;
	height = 240;
	if(windowWidth > 320) {
		int s = windowWidth / 320;
		width = windowWidth / s;
		height = windowHeight / s;
	}
	if(windowHeight > 240) {
		int s = windowHeight / 240;
		width = windowWidth / s;
		height = windowHeight / s;
	}
}

BulletMeshEntity* MY_Scene::makeBody(MeshInterface* mesh) {
	BulletMeshEntity* entity = new BulletMeshEntity(world, mesh, baseShader);
	// A mesh entity counts its shader twice and gives one count back when destroyed: drop the surplus now
	// (the scene's own count keeps the shader alive), so the shader is freed once the scene lets it go.
	baseShader->decrementAndDelete();
	return entity;
}

void MY_Scene::lendTexture(MeshInterface* mesh, Texture* texture) {
	mesh->pushTexture(texture);
	lentTextures.emplace_back(mesh, texture);
}

void MY_Scene::retire(BulletMeshEntity* entity) {
	Transform* holder = entity->firstParent();
	childTransform->removeChild(holder);
	delete holder;
}

void MY_Scene::scrollClouds() {
	std::vector<Vertex>& vertices = clouds->mesh->vertices;
	if(vertices.empty()) {
		return;
	}
	float lowest = vertices.front().v + CLOUD_SCROLL;
	for(Vertex& vertex : vertices) {
		vertex.v += CLOUD_SCROLL;
		lowest = std::min(lowest, vertex.v);
	}
	// Whole repeats are invisible with repeat wrapping; taking them off keeps v small, so single precision
	// keeps the scroll smooth however long the game runs.
	float whole = std::floor(lowest);
	if(whole != 0.0f) {
		for(Vertex& vertex : vertices) {
			vertex.v -= whole;
		}
	}
	clouds->mesh->dirty = true;
}

void MY_Scene::update(Step* step) {
	world->update(step);
	glm::vec3 shipPosition = ship->meshTransform->getWorldPosition(0);

	trailTimer->update(step);
	ringTimer->update(step);

	scrollClouds();

	glm::vec3 cameraPosition = camera->childTransform->getWorldPosition(0);

	// Walk backwards: erasing an entry leaves the ones still to visit where they were.
	for(size_t i = puffs.size(); i-- > 0;) {
		BulletMeshEntity* puff = puffs[i];
		if(puff->meshTransform->getWorldPosition(0).z > cameraPosition.z) {
			puffs.erase(puffs.begin() + static_cast<std::ptrdiff_t>(i));
			retire(puff);
		} else {
			puff->body->applyCentralImpulse(btVector3(0, 0, 2));
		}
	}

	for(size_t i = rings.size(); i-- > 0;) {
		BulletMeshEntity* ring = rings[i];
		glm::vec3 position = ring->meshTransform->getWorldPosition(0);
		float dx = shipPosition.x - position.x;
		float dy = shipPosition.y - position.y;
		float dz = shipPosition.z - position.z;
		if(position.z > cameraPosition.z) {
			rings.erase(rings.begin() + static_cast<std::ptrdiff_t>(i));
			retire(ring);
		} else if((dy * dy + dx * dx) + dz * dz < ringCatchDistanceSq) {
			rings.erase(rings.begin() + static_cast<std::ptrdiff_t>(i));
			retire(ring);
			score += 10;
			scoreLabel->setText(scoreText(score));
			scoreLabel->applyToChildren(&NodeUI::invalidate, true);
			blip->play(false);
		} else {
			btVector3& origin = ring->body->getWorldTransform().getOrigin();
			origin.setZ(origin.z() + 1);
		}
	}

	if(keyboard->keyJustDown(GLFW_KEY_ESCAPE)) {
		glfwSetWindowShouldClose(tessary::window, 1);
	}

	if(keyboard->keyDown(GLFW_KEY_UP) || keyboard->keyDown(GLFW_KEY_W)) {
		ship->body->applyCentralImpulse(btVector3(0, STEER_IMPULSE, 0));
	}
	if(keyboard->keyDown(GLFW_KEY_DOWN) || keyboard->keyDown(GLFW_KEY_S)) {
		ship->body->applyCentralImpulse(btVector3(0, -STEER_IMPULSE, 0));
	}
	if(keyboard->keyDown(GLFW_KEY_LEFT) || keyboard->keyDown(GLFW_KEY_A)) {
		ship->body->applyCentralImpulse(btVector3(-STEER_IMPULSE, 0, 0));
	}
	if(keyboard->keyDown(GLFW_KEY_RIGHT) || keyboard->keyDown(GLFW_KEY_D)) {
		ship->body->applyCentralImpulse(btVector3(STEER_IMPULSE, 0, 0));
	}

	btVector3 velocity = ship->body->getLinearVelocity();

	// Soft walls: beyond a wall, a fast outward drift loses nine tenths of its speed.
	bool damped = false;
	if((shipPosition.x > bounds && velocity.x() > WALL_SPEED) || (shipPosition.x < -bounds && velocity.x() < -WALL_SPEED)) {
		velocity.setX(velocity.x() * 0.1f);
		damped = true;
	}
	if((shipPosition.y < -bounds && velocity.y() < -WALL_SPEED) || (shipPosition.y > bounds && velocity.y() > WALL_SPEED)) {
		velocity.setY(velocity.y() * 0.1f);
		damped = true;
	}
	if(damped) {
		ship->body->setLinearVelocity(velocity);
	}

	roll += (-3.0f * velocity.x() - roll) * 0.1f;
	float halfAngle = roll * 0.017453292f * 0.5f;
	ship->meshTransform->setOrientation(glm::quat(std::cos(halfAngle), 0, 0, std::sin(halfAngle)));

	float speed = std::sqrt((velocity.y() * velocity.y() + velocity.x() * velocity.x()) + velocity.z() * velocity.z());
	float targetDistance = std::max(MIN_CAMERA_DISTANCE, speed * 0.5f);
	cameraDistance += (targetDistance - cameraDistance) * 0.2f;
	camera->firstParent()->translate(0, 1, cameraDistance, false);

	int windowWidth = 0;
	int windowHeight = 0;
	glfwGetWindowSize(tessary::window, &windowWidth, &windowHeight);
	uiLayer.resize(0, static_cast<float>(windowWidth), 0, static_cast<float>(windowHeight));

	// The music is kept going every step, whether it plays from one buffer or streams.
	music->update(step);

	Scene::update(step);
	uiLayer.update(step);
}

void MY_Scene::spawnPuff(tessary::Event*, MeshInterface* puffMesh) {
	BulletMeshEntity* puff = makeBody(puffMesh);
	puff->setColliderAsSphere();
	puff->createRigidBody(1, 0, 0);
	childTransform->addChild(puff, true);
	puffs.push_back(puff);

	glm::vec3 at = ship->meshTransform->getWorldPosition(0);
	puff->translatePhysical(at.x, at.y, at.z, false);
	// Until its first realign the new node would sit at the world origin; the play reads positions from
	// the nodes, so they are put where the body is at once.
	puff->realign();

	float size = 2.0f * random01() + 1.0f;
	puff->childTransform->scale(size, size, size, true);
	puff->meshTransform->rotate(random01() * 360.0f, 0, 0, 1);

	float kickZ = 6.0f * random01() - 3.0f + 10.0f;
	float kickY = 6.0f * random01() - 3.0f;
	float kickX = 6.0f * random01() - 3.0f;
	puff->body->applyCentralImpulse(btVector3(kickX, kickY, kickZ));

	restart(trailTimer);
}

void MY_Scene::spawnRing(tessary::Event*, MeshInterface* ringMesh) {
	BulletMeshEntity* ring = makeBody(ringMesh);
	ring->setColliderAsSphere();
	ring->createRigidBody(0, 0, 0);
	childTransform->addChild(ring, true);
	rings.push_back(ring);

	float low = static_cast<float>(static_cast<double>(bounds) * 0.2);
	float high = static_cast<float>(static_cast<double>(bounds) * 0.8);
	float y = (high - low) * random01() + low;
	float across = (bounds - (-bounds)) * random01() + (-bounds);
	float x = static_cast<float>(static_cast<double>(across) * 0.5);
	ring->translatePhysical(x, y, SPAWN_DEPTH, false);
	ring->meshTransform->rotate(random01() * 360.0f, 0, 0, 1);
	ring->body->setActivationState(DISABLE_DEACTIVATION);
	// Otherwise the new ring would be read at the world origin in this very update, and caught there by a
	// ship resting near it.
	ring->realign();

	restart(ringTimer);
}

void MY_Scene::render(MatrixStack* stack, RenderOptions* options) {
	int x0 = game->viewportX;
	int y0 = game->viewportY;
	int windowWidth = game->viewportWidth;
	int windowHeight = game->viewportHeight;

	int width = 0;
	int height = 0;
	lowResolutionSize(windowWidth, windowHeight, width, height);
	game->setViewport(0, 0, width, height);
	frameBuffer->resize(static_cast<unsigned int>(game->viewportWidth), static_cast<unsigned int>(game->viewportHeight));

	glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer->frameBufferId);
	const float sky[4] = {0.0f, 90.0f / 255.0f, 191.0f / 255.0f, 1.0f};
	options->clearColor[0] = sky[0];
	options->clearColor[1] = sky[1];
	options->clearColor[2] = sky[2];
	options->clearColor[3] = sky[3];
	glClearColor(sky[0], sky[1], sky[2], sky[3]);
	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

	Scene::render(stack, options);

	game->setViewport(x0, y0, windowWidth, windowHeight);
	glBindFramebuffer(GL_FRAMEBUFFER, 0);
	renderSurface->render(frameBuffer->channels.front().id);
	uiLayer.render(stack, options);
}

void MY_Scene::load() {
	childTransform->load();
	loaded = true;
	renderSurface->load();
	frameBuffer->load();
	uiLayer.load();
}

void MY_Scene::unload() {
	uiLayer.unload();
	frameBuffer->unload();
	renderSurface->unload();
	childTransform->unload();
	loaded = false;
}
