#include "BareScene.hpp"

#include <algorithm>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "platform/core/Mesh.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/detail/DynamicsWorld.hpp"
#include "platform/physics/detail/PhysicsBody.hpp"

namespace bench {

namespace {

constexpr float frameSeconds = 1.0f / 60.0f;

/// A road or other mesh as Bullet's own triangle mesh, with the internal-edge data the game uses.
struct BareMesh {
    btTriangleIndexVertexArray triangles;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
    btTriangleInfoMap edges;
};

}  // namespace

struct BareScene::Bullet {
    struct Body {
        const engine::Collider* collider = nullptr;
        engine::ObjectId id;
        std::unique_ptr<BareMesh> mesh;
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btDefaultMotionState> motion;
        std::unique_ptr<btCollisionObject> object;
        bool dynamic = false;
        bool kinematic = false;
        bool inWorld = true;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    Bullet() : dispatcher(&configuration), dynamics(&dispatcher, &broadphase, &solver, &configuration) {
        dynamics.setForceUpdateAllAabbs(false);
    }
    ~Bullet() {
        for (auto& body : bodies) {
            if (body.inWorld) dynamics.removeCollisionObject(body.object.get());
        }
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Bullet's world with the game's broadphase pads: a setting of the physics, like the
    // shapes and the sweeps, so the floor is the same physics and the figure above it the
    // engine's own work.
    engine::DynamicsWorld dynamics;
    std::vector<Body> bodies;
};

namespace {

std::unique_ptr<btCollisionShape> copyConvex(const engine::Collider& collider, const btCollisionShape& game) {
    const engine::ColliderShape described = collider.shape();
    if (described.type == engine::ShapeType::Sphere) {
        auto sphere = std::make_unique<btSphereShape>(std::max(described.radius, 0.0f));
        sphere->setLocalScaling(game.getLocalScaling());
        return sphere;
    }
    auto box = std::make_unique<btBoxShape>(engine::toBullet(glm::max(described.size, glm::vec3(0.0f)) * 0.5f));
    box->setLocalScaling(game.getLocalScaling());
    box->setMargin(game.getMargin());
    return box;
}

std::unique_ptr<BareMesh> copyMesh(const engine::Collider& collider) {
    const engine::ColliderShape described = collider.shape();
    const engine::Mesh& mesh = *described.mesh;
    std::size_t first = 0;
    std::size_t count = mesh.indices.size() / 3 * 3;
    if (described.submesh) {
        first = mesh.submeshes[*described.submesh].firstIndex;
        count = mesh.submeshes[*described.submesh].indexCount / 3 * 3;
    }
    auto bare = std::make_unique<BareMesh>();
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(count / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh.indices.data() + first);
    part.m_triangleIndexStride = 3 * static_cast<int>(sizeof(std::uint32_t));
    part.m_numVertices = static_cast<int>(mesh.positions.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh.positions.data());
    part.m_vertexStride = static_cast<int>(sizeof(glm::vec3));
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    bare->triangles.addIndexedMesh(part, PHY_INTEGER);
    bare->shape = std::make_unique<btBvhTriangleMeshShape>(&bare->triangles, true);
    btGenerateInternalEdgeInfo(bare->shape.get(), &bare->edges);
    return bare;
}

void copyRigid(const btRigidBody& game, btRigidBody& bare) {
    bare.setMassProps(game.getInvMass() > 0 ? 1.0f / game.getInvMass() : 0.0f, game.getLocalInertia());
    bare.updateInertiaTensor();
    bare.setLinearFactor(game.getLinearFactor());
    bare.setAngularFactor(game.getAngularFactor());
    bare.setDamping(game.getLinearDamping(), game.getAngularDamping());
    bare.setCcdMotionThreshold(game.getCcdMotionThreshold());
    bare.setCcdSweptSphereRadius(game.getCcdSweptSphereRadius());
    bare.setSleepingThresholds(game.getLinearSleepingThreshold(), game.getAngularSleepingThreshold());
    bare.setFlags(game.getFlags());
    bare.setGravity(game.getGravity());
    bare.setLinearVelocity(game.getLinearVelocity());
    bare.setAngularVelocity(game.getAngularVelocity());
}

}  // namespace

BareScene::BareScene(engine::World& world) : bullet_(std::make_unique<Bullet>()) {
    bullet_->dynamics.setGravity(btVector3(0, -9.81f, 0));
    for (engine::Collider* collider : world.findObjectsOfType<engine::Collider>()) {
        const engine::PhysicsBody* game = collider->physicsBody();
        if (game == nullptr) continue;
        Bullet::Body body;
        body.collider = collider;
        body.id = collider->id();
        body.position = game->position;
        body.rotation = game->rotation;
        btCollisionShape* shape = nullptr;
        if (game->isMesh) {
            body.mesh = copyMesh(*collider);
            if (game->shape) {
                body.shape = std::make_unique<btScaledBvhTriangleMeshShape>(body.mesh->shape.get(), engine::toBullet(game->scale));
                shape = body.shape.get();
            } else {
                shape = body.mesh->shape.get();
            }
        } else {
            body.shape = copyConvex(*collider, *game->activeShape());
            shape = body.shape.get();
        }
        const btCollisionObject& from = *game->object;
        if (game->rigid() != nullptr) {
            body.motion = std::make_unique<btDefaultMotionState>(from.getWorldTransform());
            btRigidBody::btRigidBodyConstructionInfo info(0.0f, body.motion.get(), shape);
            auto bare = std::make_unique<btRigidBody>(info);
            bare->setCollisionFlags(from.getCollisionFlags());
            body.dynamic = game->kind == engine::PhysicsBody::Kind::Dynamic;
            body.kinematic = !body.dynamic;
            body.object = std::move(bare);
        } else {
            body.object = std::make_unique<btCollisionObject>();
            body.object->setCollisionShape(shape);
            body.object->setWorldTransform(from.getWorldTransform());
            body.object->setCollisionFlags(from.getCollisionFlags());
        }
        body.object->setFriction(from.getFriction());
        body.object->setRestitution(from.getRestitution());
        const btBroadphaseProxy* proxy = from.getBroadphaseHandle();
        if (auto* rigid = btRigidBody::upcast(body.object.get())) {
            bullet_->dynamics.addRigidBody(rigid, proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask);
            copyRigid(*game->rigid(), *rigid);
        } else {
            bullet_->dynamics.addCollisionObject(body.object.get(), proxy->m_collisionFilterGroup,
                                                 proxy->m_collisionFilterMask);
        }
        body.object->forceActivationState(from.getActivationState());
        bullet_->bodies.push_back(std::move(body));
    }
}

BareScene::~BareScene() = default;

BareScene::Frame BareScene::record(engine::World& world) const {
    Frame moves;
    for (std::size_t i = 0; i < bullet_->bodies.size(); ++i) {
        const Bullet::Body& body = bullet_->bodies[i];
        if (!body.inWorld) continue;
        if (world.resolve(body.id) != body.collider || body.collider->physicsBody() == nullptr) {
            moves.push_back({i, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), true});
            continue;
        }
        const engine::PhysicsBody& game = *body.collider->physicsBody();
        const engine::Transform& transform = body.collider->transform();
        const glm::vec3 position = transform.position();
        const glm::quat rotation = transform.rotation();
        if (position == game.position && rotation == game.rotation) continue;
        const btTransform to = game.bodyTransform(position, rotation);
        moves.push_back({i, engine::toGlm(to.getOrigin()), engine::toGlm(to.getRotation()), false});
    }
    return moves;
}

void BareScene::replay(const Frame& moves) {
    engine::DynamicsWorld& dynamics = bullet_->dynamics;
    for (const Move& move : moves) {
        Bullet::Body& body = bullet_->bodies[move.index];
        if (!body.inWorld) continue;
        btCollisionObject& object = *body.object;
        if (move.leaves) {
            dynamics.removeCollisionObject(&object);
            body.inWorld = false;
            continue;
        }
        const btTransform to(engine::toBullet(move.rotation), engine::toBullet(move.position));
        if (body.dynamic) {
            static_cast<btRigidBody&>(object).setCenterOfMassTransform(to);
            body.motion->setWorldTransform(to);
            object.activate(true);
        } else if (body.kinematic) {
            object.setWorldTransform(to);
            body.motion->setWorldTransform(to);
        } else {
            object.setWorldTransform(to);
        }
        dynamics.updateBox(object);
    }
    dynamics.stepSimulation(frameSeconds, 0);
    touches_ = 0;
    for (int m = 0; m < bullet_->dispatcher.getNumManifolds(); ++m) {
        const btPersistentManifold* manifold = bullet_->dispatcher.getManifoldByIndexInternal(m);
        for (int c = 0; c < manifold->getNumContacts(); ++c) {
            if (manifold->getContactPoint(c).getDistance() <= 0.0f) ++touches_;
        }
    }
    for (Bullet::Body& body : bullet_->bodies) {
        if (!body.dynamic || !body.inWorld) continue;
        const btTransform& pose = body.object->getWorldTransform();
        body.position = engine::toGlm(pose.getOrigin());
        body.rotation = engine::toGlm(pose.getRotation());
    }
}

}  // namespace bench
