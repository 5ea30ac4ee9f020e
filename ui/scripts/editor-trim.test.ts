import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { EDITOR_STAND_INS, editorStandIn } from './editor-trim';

const packageRoot = dirname(createRequire(import.meta.url).resolve('monaco-editor/package.json'));

// The names a module exports, from its `export { a, b as c }` and `export class/function` forms.
function exportedNames(source: string): string[] {
  const names: string[] = [];
  for (const match of source.matchAll(/^export\s*\{([^}]*)\}/gm)) {
    for (const part of match[1].split(',')) if (part.trim()) names.push(part.trim().split(/\s+as\s+/).pop()!);
  }
  for (const match of source.matchAll(/^export\s+(?:class|function|const|let)\s+([A-Za-z_$][\w$]*)/gm)) names.push(match[1]);
  return names.sort();
}

describe('editor stand-ins', () => {
  it.each(Object.keys(EDITOR_STAND_INS))('%s exports what the real module exports', (path) => {
    const real = readFileSync(join(packageRoot, 'esm', path), 'utf8');
    const names = exportedNames(real);
    expect(names.length).toBeGreaterThan(0);
    expect(exportedNames(EDITOR_STAND_INS[path])).toEqual(names);
  });

  it.each([
    ['/x/node_modules/monaco-editor/esm/vs/editor/browser/gpu/viewGpuContext.js', true],
    ['C:\\x\\node_modules\\monaco-editor\\esm\\vs\\editor\\browser\\gpu\\viewGpuContext.js?v=1', true],
    ['/x/node_modules/monaco-editor/esm/vs/editor/browser/view.js', false],
    ['/x/src/vs/editor/browser/gpu/viewGpuContext.js', false],
  ])('matches %s: %s', (id, replaced) => {
    expect(editorStandIn(id) !== undefined).toBe(replaced);
  });

  it('a stand-in class refuses to be built', async () => {
    const source = EDITOR_STAND_INS['vs/editor/browser/gpu/viewGpuContext.js'];
    const module = await import(/* @vite-ignore */ `data:text/javascript,${encodeURIComponent(source)}`);
    expect(() => new module.ViewGpuContext()).toThrow('ViewGpuContext is not part of this editor build.');
  });
});
