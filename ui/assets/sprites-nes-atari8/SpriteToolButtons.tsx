// The Tools row of the sprite workshops: Draw, Erase and Fill, then Clear frame.
import { ToolButtons } from '../frame/ToolButtons';

export type SpritePenTool = 'draw' | 'erase' | 'fill';

const TOOLS: readonly (readonly [SpritePenTool, string])[] = [
  ['draw', '✎ Draw'],
  ['erase', '⌫ Erase'],
  ['fill', '▧ Fill'],
];

export function SpriteToolButtons({ tool, onTool, onClearFrame }: { tool: SpritePenTool; onTool(tool: SpritePenTool): void; onClearFrame(): void }) {
  return (
    <ToolButtons tools={TOOLS} tool={tool} onTool={onTool}>
      <button type="button" className="button" onClick={onClearFrame}>
        Clear frame
      </button>
    </ToolButtons>
  );
}
