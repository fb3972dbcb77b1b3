@shader V vertex
void main() { gl_Position = vec4(0.0); }
@technique T
@pass 0 V Missing
