// Paths of a project: its folder, the separator the UI joins with, and the conversions
// between project-relative paths ("/" always) and absolute ones. Pure.
import { fileNameOf, projectFolderOf, relativePathIn } from '../documents/document-model';

export { projectFolderOf };

// A project path with a backslash is a Windows path: joins use "\\" there.
export function projectSeparator(projectPath: string): string {
  return projectPath.includes('\\') ? '\\' : '/';
}

export function manifestFileName(projectPath: string): string {
  return fileNameOf(projectPath);
}

export function isAbsolutePath(path: string): boolean {
  return path.startsWith('/') || path.startsWith('\\\\') || /^[A-Za-z]:[\\/]/.test(path);
}

export function toAbsolutePath(projectPath: string, relativePath: string): string {
  if (isAbsolutePath(relativePath)) return relativePath;
  const separator = projectSeparator(projectPath);
  return projectFolderOf(projectPath) + separator + relativePath.replace(/\//g, separator);
}

// The project-relative path of an absolute path, or undefined for a path outside the project.
export function toRelativePath(projectPath: string, absolutePath: string): string | undefined {
  return relativePathIn(projectPath, absolutePath.replace(/\//g, projectSeparator(projectPath)));
}
