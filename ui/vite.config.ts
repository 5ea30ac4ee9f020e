import { defineConfig } from 'vitest/config';
import type { Plugin } from 'vite';
import react from '@vitejs/plugin-react';
import { fileURLToPath } from 'node:url';
import { execSync } from 'node:child_process';

const uiRoot = fileURLToPath(new URL('.', import.meta.url));

// The status bar and About show when and from which revision the UI was built.
function revision(): string {
  try {
    return execSync('git rev-parse --short HEAD', { cwd: uiRoot, stdio: ['ignore', 'pipe', 'ignore'] }).toString().trim() || 'dev';
  } catch {
    return 'dev';
  }
}

// The code editor is loaded after the workbench's first paint, but its files are fetched
// and compiled from the start: the page's head asks for them as module preloads, so the
// fetch runs in parallel with the first paint and the later import finds them ready.
function preloadEditorChunk(): Plugin {
  return {
    name: 'glimby-preload-editor-chunk',
    apply: 'build',
    transformIndexHtml: {
      order: 'post',
      handler(_html, context) {
        const bundle = context.bundle;
        if (!bundle) return [];
        const chunks = Object.values(bundle).filter((item) => item.type === 'chunk');
        const editor = chunks.find((chunk) => chunk.moduleIds.some((id) => id.endsWith('/documents/EditorHost.tsx')));
        if (!editor) return [];
        const files = new Set<string>();
        const css = new Set<string>();
        const visit = (fileName: string) => {
          const chunk = chunks.find((each) => each.fileName === fileName);
          if (!chunk || chunk.isEntry || files.has(fileName)) return;
          files.add(fileName);
          chunk.viteMetadata?.importedCss.forEach((file) => css.add(file));
          chunk.imports.forEach(visit);
        };
        visit(editor.fileName);
        return [
          ...[...files].map((file) => ({ tag: 'link', attrs: { rel: 'modulepreload', href: `/${file}` }, injectTo: 'head' as const })),
          ...[...css].map((file) => ({ tag: 'link', attrs: { rel: 'preload', as: 'style', href: `/${file}` }, injectTo: 'head' as const })),
        ];
      },
    },
  };
}

// The page lives in static/; every other folder of ui/ is imported from it. The built
// files are embedded into the core's executable and served from app://localhost/, so the
// base is the root and workers are ES modules from same-origin files (a data: worker
// would be refused by the window's content-security rules).
export default defineConfig({
  root: `${uiRoot}static`,
  base: '/',
  plugins: [react(), preloadEditorChunk()],
  define: {
    __GLIMBY_BUILD_DATE__: JSON.stringify(new Date().toISOString().slice(0, 10)),
    __GLIMBY_REVISION__: JSON.stringify(revision()),
  },
  worker: { format: 'es' },
  server: { fs: { allow: [uiRoot] } },
  build: {
    outDir: `${uiRoot}dist`,
    emptyOutDir: true,
    assetsInlineLimit: 0,
    chunkSizeWarningLimit: 8000,
  },
  test: {
    root: uiRoot,
    include: ['**/*.test.ts', '**/*.test.tsx'],
    exclude: ['node_modules/**', 'dist/**'],
  },
});
