// one technique, two passes, a sampler with its own states
@sampler picture clamp point
@common
uniform mat4 g_mViewProj;
uniform sampler2D picture;
@shader Vertex vertex
out vec2 uv;
void main()
{
    gl_Position = g_mViewProj * vec4(inPosition, 1.0);
    uv = inTexCoord;
}
@shader Fragment fragment
in vec2 uv;
void main()
{
    fxTarget0 = texture(picture, uv);
}
@technique Plain
@pass 0 Vertex Fragment
@pass 1 Vertex Fragment
