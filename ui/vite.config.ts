import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
import { fileURLToPath } from 'node:url';

const uiRoot = fileURLToPath(new URL('.', import.meta.url));

// The page lives in static/; every other folder of ui/ is imported from it. The built
// files are embedded into the core's executable and served from app://localhost/, so the
// base is the root and workers are ES modules from same-origin files (a data: worker
// would be refused by the window's content-security rules).
export default defineConfig({
  root: `${uiRoot}static`,
  base: '/',
  plugins: [react()],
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
