#pragma once

#include <GLES3/gl3.h>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>

namespace engine::render {

// A linked GL program that owns its name. Attribute locations are fixed in the sources (see
// Vertex.h), so every program reads the one batch layout.
class ShaderProgram {
public:
    static std::unique_ptr<ShaderProgram> Build(const char* vertexSource,
                                                const char* fragmentSource, std::string& error);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void Use() const;
    // Uniforms absent from the program (optimised out) are ignored, as GL does.
    void Set(const char* name, const glm::mat4& value) const;
    void Set(const char* name, const glm::vec3& value) const;
    void Set(const char* name, int value) const;

private:
    explicit ShaderProgram(GLuint program) : _program(program) {}
    GLuint _program = 0;
};

}  // namespace engine::render
