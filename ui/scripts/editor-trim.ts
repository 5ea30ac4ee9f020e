// Leaves out of the code editor's chunk the parts of the editor package that the workbench
// never shows but that the editor's own modules import anyway: the diff editors (only
// reachable through createDiffEditor), the GPU line renderer (only with the experimental
// GPU option on) and the colour picker of hovers (only with a colour provider). Each is
// replaced by a module with the same exports that does nothing; touching one is a fault
// of the workbench, so the stand-in classes throw when they are constructed.
import type { Plugin } from 'vite';

const unused = (name: string) => `class ${name} { constructor() { throw new Error('${name} is not part of this editor build.'); } }`;

export const EDITOR_STAND_INS: Record<string, string> = {
  'vs/editor/browser/widget/diffEditor/diffEditorWidget.js': `export ${unused('DiffEditorWidget')}\nexport function toLineChanges() { return []; }`,
  'vs/editor/browser/widget/multiDiffEditor/multiDiffEditorWidget.js': `export ${unused('MultiDiffEditorWidget')}`,
  'vs/editor/browser/gpu/viewGpuContext.js': `export ${unused('ViewGpuContext')}`,
  'vs/editor/browser/viewParts/viewLinesGpu/viewLinesGpu.js': `export ${unused('ViewLinesGpu')}`,
  'vs/editor/browser/viewParts/rulersGpu/rulersGpu.js': `export ${unused('RulersGpu')}`,
  'vs/editor/browser/viewParts/gpuMark/gpuMark.js': `export ${unused('GpuMarkOverlay')}`,
  'vs/editor/contrib/colorPicker/browser/hoverColorPicker/hoverColorPicker.js': 'export function isOnColorDecorator() { return false; }',
  'vs/editor/contrib/colorPicker/browser/hoverColorPicker/hoverColorPickerParticipant.js': `export ${unused('ColorHover')}\nexport ${unused('HoverColorPickerParticipant')}`,
};

// The stand-in for a resolved module id, if it has one.
export function editorStandIn(id: string): string | undefined {
  const path = id.split('?')[0].replace(/\\/g, '/');
  const at = path.lastIndexOf('/monaco-editor/esm/');
  if (at < 0) return undefined;
  return EDITOR_STAND_INS[path.slice(at + '/monaco-editor/esm/'.length)];
}

export function editorTrim(): Plugin {
  return {
    name: 'glimby-editor-trim',
    enforce: 'pre',
    load(id) {
      return editorStandIn(id);
    },
  };
}
