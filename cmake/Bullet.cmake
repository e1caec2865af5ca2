# Debian ships Bullet twice: single precision (BulletConfig.cmake) and double precision
# (-float64 libraries). We use the single-precision set with its own (empty) definitions;
# mixing the two would make btVector3 differ between our code and the library.
find_package(Bullet REQUIRED CONFIG)
add_library(vantrel_bullet INTERFACE)
target_include_directories(vantrel_bullet SYSTEM INTERFACE ${BULLET_ROOT_DIR}/${BULLET_INCLUDE_DIR})
target_compile_definitions(vantrel_bullet INTERFACE ${BULLET_DEFINITIONS})
target_link_libraries(vantrel_bullet INTERFACE BulletDynamics BulletCollision LinearMath)
target_link_directories(vantrel_bullet INTERFACE ${BULLET_ROOT_DIR}/${BULLET_LIBRARY_DIRS})
