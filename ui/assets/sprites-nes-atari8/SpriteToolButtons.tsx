// The Tools row of the sprite workshops: Draw, Erase and Fill, then Clear frame.
import { ToolButtons } from '../frame/ToolButtons';
import type { PenTool } from './pen-paint';

const TOOLS: readonly (readonly [PenTool, string])[] = [
  ['draw', '✎ Draw'],
  ['erase', '⌫ Erase'],
  ['fill', '▧ Fill'],
];

export function SpriteToolButtons({ tool, onTool, onClearFrame }: { tool: PenTool; onTool(tool: PenTool): void; onClearFrame(): void }) {
  return (
    <ToolButtons tools={TOOLS} tool={tool} onTool={onTool}>
      <button type="button" className="button" onClick={onClearFrame}>
        Clear frame
      </button>
    </ToolButtons>
  );
}
