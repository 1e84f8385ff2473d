#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

// The OpenGL entry points that the 3-D views use, in one table. Every call
// goes through the table instead of the linked functions, because the entry
// points come from the active back end: EGL's, or OSMesa's when OSMesa is
// loaded at run time in its own namespace (its exports would otherwise clash
// with the system's libGL). Tests may install a table of their own to record
// the calls.
namespace Platform::Display::OpenGL
{

#define ZARVO_GL_FUNCTIONS(X)                                                                                  \
    X(void, Viewport, (GLint x, GLint y, GLsizei width, GLsizei height))                                      \
    X(void, MatrixMode, (GLenum mode))                                                                         \
    X(void, LoadIdentity, (void))                                                                              \
    X(void, LoadMatrixd, (const GLdouble* m))                                                                  \
    X(void, MultMatrixd, (const GLdouble* m))                                                                  \
    X(void, MultMatrixf, (const GLfloat* m))                                                                   \
    X(void, PushMatrix, (void))                                                                                \
    X(void, PopMatrix, (void))                                                                                 \
    X(void, Translatef, (GLfloat x, GLfloat y, GLfloat z))                                                     \
    X(void, Rotatef, (GLfloat angle, GLfloat x, GLfloat y, GLfloat z))                                         \
    X(void, Scalef, (GLfloat x, GLfloat y, GLfloat z))                                                         \
    X(void, GetIntegerv, (GLenum name, GLint * values))                                                        \
    X(void, GetFloatv, (GLenum name, GLfloat * values))                                                        \
    X(void, GetDoublev, (GLenum name, GLdouble * values))                                                      \
    X(const GLubyte*, GetString, (GLenum name))                                                                \
    X(GLenum, GetError, (void))                                                                                \
    X(void, Hint, (GLenum target, GLenum mode))                                                                \
    X(void, Enable, (GLenum cap))                                                                              \
    X(void, Disable, (GLenum cap))                                                                             \
    X(void, ClearDepth, (GLdouble depth))                                                                      \
    X(void, DepthFunc, (GLenum func))                                                                          \
    X(void, ClearColor, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha))                             \
    X(void, Clear, (GLbitfield mask))                                                                          \
    X(void, BlendFunc, (GLenum source, GLenum destination))                                                    \
    X(void, ShadeModel, (GLenum mode))                                                                         \
    X(void, PolygonMode, (GLenum face, GLenum mode))                                                           \
    X(void, Begin, (GLenum mode))                                                                              \
    X(void, End, (void))                                                                                       \
    X(void, Color3f, (GLfloat red, GLfloat green, GLfloat blue))                                               \
    X(void, Color4f, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha))                                \
    X(void, Vertex3f, (GLfloat x, GLfloat y, GLfloat z))                                                       \
    X(void, Flush, (void))                                                                                     \
    X(void, Finish, (void))                                                                                    \
    X(void, PixelStorei, (GLenum name, GLint value))                                                           \
    X(void, ReadBuffer, (GLenum mode))                                                                         \
    X(void, ReadPixels, (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,         \
                         void* pixels))                                                                        \
    X(void, GenFramebuffers, (GLsizei count, GLuint * names))                                                  \
    X(void, DeleteFramebuffers, (GLsizei count, const GLuint* names))                                          \
    X(void, BindFramebuffer, (GLenum target, GLuint name))                                                     \
    X(GLenum, CheckFramebufferStatus, (GLenum target))                                                         \
    X(void, FramebufferRenderbuffer, (GLenum target, GLenum attachment, GLenum rbTarget, GLuint rb))          \
    X(void, GenRenderbuffers, (GLsizei count, GLuint * names))                                                 \
    X(void, DeleteRenderbuffers, (GLsizei count, const GLuint* names))                                         \
    X(void, BindRenderbuffer, (GLenum target, GLuint name))                                                    \
    X(void, RenderbufferStorageMultisample, (GLenum target, GLsizei samples, GLenum format, GLsizei width,    \
                                             GLsizei height))                                                  \
    X(void, GetRenderbufferParameteriv, (GLenum target, GLenum name, GLint * value))                           \
    X(void, BlitFramebuffer, (GLint sx0, GLint sy0, GLint sx1, GLint sy1, GLint dx0, GLint dy0, GLint dx1,    \
                              GLint dy1, GLbitfield mask, GLenum filter))

struct SFunctions
{
#define ZARVO_GL_MEMBER(ret, name, args) ret(*name) args = nullptr;
    ZARVO_GL_FUNCTIONS(ZARVO_GL_MEMBER)
#undef ZARVO_GL_MEMBER
};

// The table in use: the one a test installed, else the active back end's.
// Before any context was made (and without a test table) every entry is a
// harmless stand-in that does nothing and answers 0.
const SFunctions& GL();

// Installs a table that GL() answers instead of the back end's; null goes
// back to the back end's. For tests.
void SetFunctionsOverride(const SFunctions* functions);

// The names of the table's entries, in member order, with "gl" in front
// (for loaders and recording tables).
const char* const* GetFunctionNames();
int GetFunctionCount();

} // namespace Platform::Display::OpenGL
