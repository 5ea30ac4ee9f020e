import { defineConfig } from 'vitest/config';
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

// The page lives in static/; every other folder of ui/ is imported from it. The built
// files are embedded into the core's executable and served from app://localhost/, so the
// base is the root and workers are ES modules from same-origin files (a data: worker
// would be refused by the window's content-security rules).
export default defineConfig({
  root: `${uiRoot}static`,
  base: '/',
  plugins: [react()],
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
